// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two charts of an uncertainty run, shared by the Uncertainty window and the printed
// uncertainty pages: the histogram of one result over the finished samples, with the
// deterministic value marked and the band from the 5th to the 95th percentile shaded, and the
// tornado chart of the Spearman rank correlations of the varied inputs with one result.

#include "analysis/AnalysisRecords.h"

#include <QBarCategoryAxis>
#include <QChartView>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QFontMetricsF;
class QPainter;
class QRectF;

namespace UncertaintyCharts {

// "Biodegradation (%)", "Effluent (g/h)": a result's caption with its unit.
QString resultTitle(int result);

// Counts of values in bins equally wide from low to high; a value at high falls in the last bin,
// values outside are not counted.
std::vector<std::size_t> binCounts(const std::vector<double>& values, double low, double high,
                                   int bins);

// The name of a shared factor's bar (modSpreads' groups): "All half-lives",
// "Mixed liquor, tank 2" (tanks counted from 1).
QString factorName(int group);

// The values of result over the samples that finished, without those a run that keeps only
// plausible plants leaves out.
std::vector<double> finishedValues(const Analysis::UncertaintyResult& run, int result);

// Names as an axis shows them: each shortened to width, its qualifier (", tank 3 (g/m³)") kept
// whole where it fits, and widened again where two would read the same, so
// that every bar keeps a label of its own (a category axis shows a repeated label once).
QStringList distinctLabels(const QStringList& names, const QFontMetricsF& metrics, qreal width);

} // namespace UncertaintyCharts

class UncertaintyHistogram : public QChartView {
    Q_OBJECT
public:
    explicit UncertaintyHistogram(QWidget* parent = nullptr);

    // Shows result of run; a run without finished samples leaves the chart empty.
    void setResult(const Analysis::UncertaintyResult& run, int result);
    // Smaller fonts and no legend title, for the small charts of a printed page.
    void setCompact(bool compact);

    // What is drawn, for reading back.
    double binLow() const { return m_low; }
    double binHigh() const { return m_high; }
    const std::vector<std::size_t>& counts() const { return m_counts; }
    double marked() const { return m_marked; }
    double bandLow() const { return m_bandLow; }
    double bandHigh() const { return m_bandHigh; }

private:
    double m_low = 0, m_high = 0, m_marked = 0, m_bandLow = 0, m_bandHigh = 0;
    std::vector<std::size_t> m_counts;
    bool m_compact = false;
};

class TornadoChart : public QChartView {
    Q_OBJECT
public:
    explicit TornadoChart(QWidget* parent = nullptr);

    // Shows the correlations of at most maxInputs varied inputs with result, the largest at the
    // top; inputs whose correlation cannot be worked out are left out.
    void setResult(const Analysis::UncertaintyResult& run, int result,
                   int maxInputs = Analysis::TornadoInputs);
    void setCompact(bool compact);

    // The inputs shown, from the top, as the windows name them, their labels on the axis and
    // their correlations.
    const QStringList& inputs() const { return m_inputs; }
    const QStringList& labels() const { return m_labels; }
    const std::vector<double>& correlations() const { return m_correlations; }

private:
    // Shortens the labels to the room the chart's present width gives them.
    void relabel();

    QStringList m_inputs, m_labels;
    QFont m_labelFont;
    QPointer<QBarCategoryAxis> m_names;
    std::vector<double> m_correlations;
    bool m_compact = false;
};

namespace UncertaintyCharts {

// Draws chart into target (in the painter's coordinates) as vector graphics: the chart is laid
// out at size (pixels of 1/96 inch) without being shown on the screen, then scaled to target.
void paintChart(QChartView& chart, const QSize& size, QPainter& painter, const QRectF& target);

} // namespace UncertaintyCharts
