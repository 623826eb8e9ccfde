// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/UncertaintyCharts.h"

#include "analysis/modSpreads.h"
#include "model/InputFields.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QColor BarColour(96, 140, 190);
const QColor BandColour(240, 170, 60, 90);
const QColor MarkColour(200, 30, 30);
const QColor RaisesColour(76, 153, 76);
const QColor LowersColour(190, 80, 60);

QFont chartFont(bool compact, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(compact ? 7 : 9);
    font.setBold(bold);
    return font;
}

void styleAxis(QAbstractAxis* axis, const QString& title, bool compact)
{
    axis->setTitleText(title);
    axis->setTitleFont(chartFont(compact));
    axis->setLabelsFont(chartFont(compact));
}

QChart* freshChart(QChartView* view, bool compact)
{
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setTitleFont(chartFont(compact, true));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(chartFont(compact));
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
    return chart;
}

} // namespace

namespace UncertaintyCharts {

namespace {

// A name shortened to width: the part before its qualifier (", tank 3 (g/m³)", " (Pa)") is cut
// at its end and the qualifier kept whole, so that the label still says which tank and unit;
// a qualifier too wide by itself shortens the whole name in the middle.
QString shortened(const QString& name, const QFontMetricsF& metrics, qreal width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    qsizetype cut = name.indexOf(QLatin1String(", "));
    if (cut < 0)
        cut = name.lastIndexOf(QLatin1String(" ("));
    const QString qualifier = cut > 0 ? name.mid(cut) : QString();
    const qreal room = width - metrics.horizontalAdvance(qualifier);
    if (cut <= 0 || room < 4 * metrics.averageCharWidth())
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    return metrics.elidedText(name.left(cut), Qt::ElideRight, room) + qualifier;
}

} // namespace

QStringList distinctLabels(const QStringList& names, const QFontMetricsF& metrics, qreal width)
{
    QList<qreal> widths(names.size(), width);
    QStringList labels;
    for (int round = 0; round < 64; ++round) {
        labels.clear();
        for (qsizetype i = 0; i < names.size(); ++i)
            labels << shortened(names[i], metrics, widths[i]);
        bool repeated = false;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            for (qsizetype j = i + 1; j < labels.size(); ++j) {
                if (labels[i] == labels[j] && names[i] != names[j]) {
                    widths[i] *= 1.15;
                    widths[j] *= 1.15;
                    repeated = true;
                }
            }
        }
        if (!repeated)
            break;
    }
    return labels;
}

QString resultTitle(int result)
{
    const auto r = static_cast<std::size_t>(result);
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(Analysis::ResultCaptions[r]),
                                         QString::fromLatin1(Analysis::ResultUnits[r]));
}

std::vector<std::size_t> binCounts(const std::vector<double>& values, double low, double high,
                                   int bins)
{
    std::vector<std::size_t> counts(static_cast<std::size_t>(std::max(bins, 1)), 0);
    const double width = (high - low) / double(counts.size());
    for (const double v : values) {
        if (!(v >= low && v <= high))
            continue;
        std::size_t bin = width > 0 ? static_cast<std::size_t>((v - low) / width) : 0;
        counts[std::min(bin, counts.size() - 1)] += 1;
    }
    return counts;
}

QString factorName(int group)
{
    if (group == modSpreads::HalfLifeGroup)
        return QStringLiteral("All half-lives");
    return QStringLiteral("Mixed liquor, tank %1").arg(group - modSpreads::MixedLiquorGroup(0) + 1);
}

std::vector<double> finishedValues(const Analysis::UncertaintyResult& run, int result)
{
    std::vector<double> values;
    values.reserve(run.sampleResults.size());
    for (std::size_t s = 0; s < run.sampleResults.size(); ++s) {
        // A run that keeps only plausible plants leaves the implausible ones out, as its
        // statistics do.
        const bool leftOut =
            run.plausibleOnly && s < run.sampleImplausible.size() && run.sampleImplausible[s];
        if (s < run.sampleFinished.size() && run.sampleFinished[s] && !leftOut)
            values.push_back(run.sampleResults[s][static_cast<std::size_t>(result)]);
    }
    return values;
}

void paintChart(QChartView& chart, const QSize& size, QPainter& painter, const QRectF& target)
{
    // The chart is laid out at size in its scene; the view itself is never shown.
    QChart* c = chart.chart();
    c->resize(QSizeF(size));
    if (QGraphicsLayout* layout = c->layout())
        layout->activate();
    const QRectF area(QPointF(0, 0), QSizeF(size));
    chart.scene()->setSceneRect(area);
    chart.scene()->render(&painter, target, area);
}

} // namespace UncertaintyCharts

UncertaintyHistogram::UncertaintyHistogram(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    freshChart(this, m_compact);
}

void UncertaintyHistogram::setCompact(bool compact)
{
    m_compact = compact;
}

void UncertaintyHistogram::setResult(const Analysis::UncertaintyResult& run, int result)
{
    QChart* chart = freshChart(this, m_compact);
    chart->setTitle(UncertaintyCharts::resultTitle(result));
    const std::vector<double> values = UncertaintyCharts::finishedValues(run, result);
    const Analysis::ResultSummary& summary = run.summary[static_cast<std::size_t>(result)];
    m_counts.clear();
    m_marked = summary.deterministic;
    m_bandLow = summary.p5;
    m_bandHigh = summary.p95;

    auto* x = new QValueAxis(chart);
    auto* y = new QValueAxis(chart);
    styleAxis(x, UncertaintyCharts::resultTitle(result), m_compact);
    styleAxis(y, tr("Samples"), m_compact);
    x->setLabelFormat(QStringLiteral("%.4g"));
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    if (values.empty()) {
        chart->legend()->hide();
        return;
    }

    // The bins span the samples and the deterministic value, so that its mark is always shown.
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double low = std::min(*lo, m_marked), high = std::max(*hi, m_marked);
    if (high - low <= std::abs(high) * 1e-6) {
        // One value throughout: a range around it, not below zero for results that never are.
        const double pad = high != 0 ? std::abs(high) * 0.05 : 1;
        low = low >= 0 ? std::max(low - pad, 0.0) : low - pad;
        high += pad;
    }
    const int bins = std::clamp(static_cast<int>(std::sqrt(double(values.size()))), 10, 40);
    m_low = low;
    m_high = high;
    m_counts = UncertaintyCharts::binCounts(values, low, high, bins);
    const double width = (high - low) / bins;
    y->setRange(0, double(*std::max_element(m_counts.begin(), m_counts.end())) * 1.05);
    y->applyNiceNumbers();
    const double top = y->max();

    // The band behind the bars, so that the bars keep their colour inside it.
    auto* bandTop = new QLineSeries(chart);
    bandTop->append(m_bandLow, top);
    bandTop->append(m_bandHigh, top);
    auto* bandBottom = new QLineSeries(chart);
    bandBottom->append(m_bandLow, 0);
    bandBottom->append(m_bandHigh, 0);
    auto* band = new QAreaSeries(bandTop, bandBottom);
    band->setName(tr("5th to 95th percentile"));
    band->setBrush(BandColour);
    band->setPen(Qt::NoPen);
    chart->addSeries(band);

    // The bars as one outline of steps filled down to zero.
    auto* steps = new QLineSeries(chart);
    steps->append(low, 0);
    for (std::size_t b = 0; b < m_counts.size(); ++b) {
        const double left = low + double(b) * width;
        steps->append(left, double(m_counts[b]));
        steps->append(left + width, double(m_counts[b]));
    }
    steps->append(high, 0);
    auto* bars = new QAreaSeries(steps);
    bars->setName(tr("Samples"));
    bars->setBrush(BarColour);
    bars->setPen(QPen(BarColour.darker(130), 1));
    chart->addSeries(bars);

    auto* mark = new QLineSeries(chart);
    mark->setName(tr("Deterministic"));
    mark->append(m_marked, 0);
    mark->append(m_marked, top);
    mark->setPen(QPen(MarkColour, 2));
    chart->addSeries(mark);

    x->setRange(low, high);
    x->applyNiceNumbers();
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

TornadoChart::TornadoChart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    freshChart(this, m_compact);
}

void TornadoChart::setCompact(bool compact)
{
    m_compact = compact;
}

void TornadoChart::setResult(const Analysis::UncertaintyResult& run, int result, int maxInputs)
{
    QChart* chart = freshChart(this, m_compact);
    chart->setTitle(UncertaintyCharts::resultTitle(result));
    m_inputs.clear();
    m_correlations.clear();
    // One bar per drawn factor: the members of a shared factor (the half-lives, a tank's mixed
    // liquor) vary as one and take one bar, named for the factor.
    std::set<int> factorsShown;
    for (const Analysis::Sensitivity& s : run.sensitivity) {
        if (s.result != result || std::isnan(s.spearman) ||
            m_correlations.size() >= static_cast<std::size_t>(maxInputs))
            continue;
        const auto input = static_cast<std::size_t>(s.input);
        const int group =
            input < run.inputGroups.size() ? run.inputGroups[input] : modSpreads::NoGroup;
        if (group == modSpreads::NoGroup)
            m_inputs << QString::fromStdString(InputFields::ShownName(run.inputNames[input]));
        else if (factorsShown.insert(group).second)
            m_inputs << UncertaintyCharts::factorName(group);
        else
            continue;
        m_correlations.push_back(s.spearman);
    }

    // Bars run from the bottom category up; the largest correlation goes on top. A positive
    // and a negative set, stacked, give each input one bar coloured by its direction.
    auto* raises = new QBarSet(tr("Raises the result"));
    auto* lowers = new QBarSet(tr("Lowers the result"));
    raises->setColor(RaisesColour);
    lowers->setColor(LowersColour);
    raises->setBorderColor(RaisesColour.darker(130));
    lowers->setBorderColor(LowersColour.darker(130));
    // Input names are long: a size smaller than the chart's other texts, and names shortened to
    // the room the chart gives its labels, keep the bars wide and every label whole.
    QFont small = chartFont(true);
    small.setPointSizeF(m_compact ? 6.5 : 8);
    m_labelFont = small;
    const QFontMetricsF metrics(small);
    m_labels =
        UncertaintyCharts::distinctLabels(m_inputs, metrics, 22 * metrics.averageCharWidth());
    QStringList categories;
    for (int i = int(m_inputs.size()) - 1; i >= 0; --i) {
        const double rho = m_correlations[static_cast<std::size_t>(i)];
        categories << m_labels[i];
        raises->append(rho > 0 ? rho : 0);
        lowers->append(rho < 0 ? rho : 0);
    }
    auto* series = new QHorizontalStackedBarSeries(chart);
    series->append(raises);
    series->append(lowers);
    series->setBarWidth(0.7);
    chart->addSeries(series);

    auto* names = new QBarCategoryAxis(chart);
    names->append(categories);
    styleAxis(names, tr("Varied input"), m_compact);
    names->setLabelsFont(small);
    auto* values = new QValueAxis(chart);
    styleAxis(values, tr("Spearman rank correlation (unitless)"), m_compact);
    values->setRange(-1, 1);
    values->setTickCount(5);
    values->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(values);
    m_names = names;
    connect(chart, &QGraphicsWidget::geometryChanged, this, &TornadoChart::relabel);
    relabel();
}

void TornadoChart::relabel()
{
    const QChart* shown = chart();
    if (!m_names || !shown || shown->size().width() <= 0)
        return;
    // The chart shortens a label wider than about a third of its width at the end, which could
    // cut off the tank; the labels are shortened to a little less here, tank and unit kept.
    const QFontMetricsF metrics(m_labelFont);
    const qreal room = std::max(8 * metrics.averageCharWidth(), 0.34 * shown->size().width() - 12);
    const QStringList labels = UncertaintyCharts::distinctLabels(m_inputs, metrics, room);
    if (labels == m_labels)
        return;
    m_labels = labels;
    QStringList categories(labels.rbegin(), labels.rend());
    m_names->setCategories(categories);
}
