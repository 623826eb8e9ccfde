// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A removal chart: one category and a number of series (columns), each a bar with a label and a
// value, used through the few operations the chart windows need: show or hide the legend, set
// the number of series, select a series by its 1-based number, set its label and set its value
// from text. The data of the charts (what the plant and each tank removed) is read from the
// records by removalValues.

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QBarCategoryAxis;
class QGraphicsSimpleTextItem;
class QBarSeries;
class QValueAxis;
struct SimulationState;

class RemovalChart : public QChartView {
    Q_OBJECT
public:
    // category is the label of the single category under the bars.
    explicit RemovalChart(const QString& category, QWidget* parent = nullptr);

    // Font of the values written over the bars.
    void setValueFont(const QFont& font);

    void setShowLegend(bool show);
    bool showLegend() const;

    // Sets the number of series; new series have no label and the value 0.
    void setColumnCount(int count);
    int columnCount() const;
    // Selects the current series, 1 to columnCount(); a number outside that range is ignored.
    void setColumn(int column);
    int column() const { return m_column; }
    // Label and value of the current series.
    void setColumnLabel(const QString& label);
    void setData(const QString& value);

    // Title of the value axis, naming its unit.
    void setValueTitle(const QString& title);
    // Shares in percent: the value axis runs from 0 to 100. Otherwise it ends at a round
    // number just above the highest bar.
    void setPercentScale(bool percent);

    // Label and value of series column (1-based), for reading back.
    QString columnLabel(int column) const;
    double value(int column) const;
    QString category() const;
    // The text written over the bar of series column: the value in the display form of the
    // tables, "0" for a zero bar.
    QString valueLabel(int column) const;
    QString valueTitle() const;
    double axisMax() const;

private:
    void rescale();
    void placeValueLabels();

    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_categories = nullptr;
    QValueAxis* m_values = nullptr;
    std::vector<QGraphicsSimpleTextItem*> m_valueLabels; // one per series, over its bar
    int m_column = 1;
    bool m_percent = false;
    QFont m_valueFont;
};

// The end of a value axis that starts at 0 and the number of its ticks: the smallest k x 10^e
// (k from 1 to 10) not below the highest value, divided into round steps; 1 when nothing is
// above 0.
struct AxisEnd {
    double max;
    int ticks;
};
AxisEnd roundAxisEnd(double highest);

// The four series of every removal chart, in order: biodegradation, volatilization, sludge
// removal and what leaves (the final effluent of the plant, or the outflow of a tank).
inline constexpr int RemovalSeries = 4;
inline constexpr std::array<const char*, 3> RemovalLabels = {"Biodegradation", "Volatilization",
                                                             "Sludge Removal"};

// The colour of removal series 0 to RemovalSeries - 1 on every chart that shows the routes.
QColor removalSeriesColour(int series);

// Chart 0, the plant: percentages of the chemical entering the plant, summed over the tanks in
// use. Chart t (1 to 3): grams per hour of tank t.
std::array<float, RemovalSeries> removalValues(const SimulationState& state, int chart);

// Fills a chart with the four series of chart index and titles its value axis ("% of influent"
// on the plant's chart, running 0 to 100, "g/h" on a tank's); with labels, the legend shows and
// the series are named (the last "Final Effluent" for the plant, "Outflow" for a tank), without
// them the legend is hidden and the labels stay as they were.
void fillRemovalChart(RemovalChart& chart, const SimulationState& state, int index,
                      bool withLabels);

// One line of legend entries, a coloured square and the series' name each, in the colours of
// the removal charts: the printed page puts it under the small tank charts, which are too narrow
// to carry whole names in a legend of their own.
class RemovalLegend : public QWidget {
public:
    explicit RemovalLegend(QWidget* parent = nullptr);
    void setEntries(const QStringList& names);
    QStringList entries() const { return m_names; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_names;
};
