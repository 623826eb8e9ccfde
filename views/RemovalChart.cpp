// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/RemovalChart.h"

#include "core/NumberText.h"
#include "model/SimulationState.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Colours by series number, so a series has the same colour on every chart.
constexpr double BarWidth = 0.85; // share of the category taken by the bars

const std::array<QColor, RemovalSeries> SeriesColours = {QColor(76, 153, 76), QColor(102, 170, 221),
                                                         QColor(170, 120, 60), QColor(90, 90, 140)};

} // namespace

RemovalChart::RemovalChart(const QString& category, QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    m_series = new QBarSeries(chart);
    // The values over the bars are written by the chart itself (placeValueLabels), in the
    // display form of the tables.
    m_series->setLabelsVisible(false);
    m_series->setBarWidth(BarWidth);
    chart->addSeries(m_series);
    m_categories = new QBarCategoryAxis(chart);
    m_categories->append(category);
    chart->addAxis(m_categories, Qt::AlignBottom);
    m_series->attachAxis(m_categories);
    m_values = new QValueAxis(chart);
    m_values->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(m_values, Qt::AlignLeft);
    m_series->attachAxis(m_values);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeValueLabels(); });
    rescale();
}

void RemovalChart::setValueTitle(const QString& title)
{
    m_values->setTitleText(title);
}

QString RemovalChart::valueTitle() const
{
    return m_values->titleText();
}

void RemovalChart::setPercentScale(bool percent)
{
    m_percent = percent;
    rescale();
}

double RemovalChart::axisMax() const
{
    return m_values->max();
}

QString RemovalChart::valueLabel(int column) const
{
    if (column < 1 || column > static_cast<int>(m_valueLabels.size()))
        return {};
    return m_valueLabels[static_cast<std::size_t>(column - 1)]->text();
}

void RemovalChart::setValueFont(const QFont& font)
{
    m_valueFont = font;
    for (QGraphicsSimpleTextItem* label : m_valueLabels)
        label->setFont(font);
    placeValueLabels();
}

void RemovalChart::setShowLegend(bool show)
{
    chart()->legend()->setVisible(show);
}

bool RemovalChart::showLegend() const
{
    return chart()->legend()->isVisible();
}

void RemovalChart::setColumnCount(int count)
{
    count = std::max(count, 0);
    while (m_series->count() > count) {
        m_series->remove(m_series->barSets().constLast());
        delete m_valueLabels.back();
        m_valueLabels.pop_back();
    }
    while (m_series->count() < count) {
        auto* set = new QBarSet(QString());
        set->append(0);
        set->setColor(
            SeriesColours[static_cast<std::size_t>(m_series->count()) % SeriesColours.size()]);
        m_series->append(set);
        auto* label = new QGraphicsSimpleTextItem(chart());
        label->setFont(m_valueFont);
        label->setBrush(Qt::black);
        label->setZValue(10);
        m_valueLabels.push_back(label);
    }
    m_column = std::clamp(m_column, 1, std::max(count, 1));
    rescale();
}

int RemovalChart::columnCount() const
{
    return m_series->count();
}

void RemovalChart::setColumn(int column)
{
    if (column >= 1 && column <= columnCount())
        m_column = column;
}

void RemovalChart::setColumnLabel(const QString& label)
{
    if (m_column <= columnCount())
        m_series->barSets().at(m_column - 1)->setLabel(label);
}

void RemovalChart::setData(const QString& value)
{
    if (m_column > columnCount())
        return;
    m_series->barSets().at(m_column - 1)->replace(0, value.toDouble());
    rescale();
}

QString RemovalChart::columnLabel(int column) const
{
    if (column < 1 || column > columnCount())
        return {};
    return m_series->barSets().at(column - 1)->label();
}

double RemovalChart::value(int column) const
{
    if (column < 1 || column > columnCount())
        return 0;
    return m_series->barSets().at(column - 1)->at(0);
}

QString RemovalChart::category() const
{
    return m_categories->categories().value(0);
}

AxisEnd roundAxisEnd(double highest)
{
    if (!(highest > 0) || !std::isfinite(highest))
        return {1, 6};
    const double unit = std::pow(10.0, std::floor(std::log10(highest)));
    // A tiny allowance keeps a highest value of exactly k x 10^e from moving up a step.
    int k = static_cast<int>(std::ceil(highest / unit * (1 - 1e-12)));
    k = std::clamp(k, 1, 10);
    // Ticks that cut 0 .. k into steps of 0.2, 0.5, 1, 2 or 3 units.
    static constexpr std::array<int, 11> ticks = {6, 6, 5, 4, 5, 6, 4, 8, 5, 4, 6};
    return {k * unit, ticks[static_cast<std::size_t>(k)]};
}

// Shares in percent run from 0 to 100; flows from 0 to a round number just above the highest
// bar. The value written over a bar stands above it, in the chart's margin at the top.
void RemovalChart::rescale()
{
    double low = 0, high = 0;
    for (const QBarSet* set : m_series->barSets()) {
        low = std::min(low, set->at(0));
        high = std::max(high, set->at(0));
    }
    if (low < 0) {
        // Not a removal: fall back on the axis's own round numbers.
        m_values->setTickCount(5);
        m_values->setRange(low, std::max(high, low + 1));
        m_values->applyNiceNumbers();
    } else if (m_percent && high <= 100) {
        m_values->setTickCount(6);
        m_values->setRange(0, 100);
    } else {
        const AxisEnd end = roundAxisEnd(high);
        m_values->setTickCount(end.ticks);
        m_values->setRange(0, end.max);
    }
    placeValueLabels();
}

// Writes each bar's value, in the display form, centred over the bar.
void RemovalChart::placeValueLabels()
{
    const QList<QBarSet*> sets = m_series->barSets();
    const int count = static_cast<int>(sets.size());
    for (int i = 0; i < count && i < static_cast<int>(m_valueLabels.size()); ++i) {
        const double value = sets.at(i)->at(0);
        QGraphicsSimpleTextItem* label = m_valueLabels[static_cast<std::size_t>(i)];
        label->setText(NumberText::FormatForDisplay(static_cast<float>(value)));
        // The single category spans -0.5 .. 0.5; the bars share BarWidth of it in series order.
        const double centre = -BarWidth / 2 + (i + 0.5) * BarWidth / count;
        const QPointF top = chart()->mapToPosition(QPointF(centre, std::max(value, 0.0)), m_series);
        const QRectF box = label->boundingRect();
        label->setPos(top.x() - box.width() / 2, top.y() - box.height() - 1);
        label->setVisible(!chart()->plotArea().isEmpty());
    }
}

QColor removalSeriesColour(int series)
{
    return SeriesColours[static_cast<std::size_t>(std::max(series, 0)) % SeriesColours.size()];
}

std::array<float, RemovalSeries> removalValues(const SimulationState& state, int chart)
{
    const PlantRecord& plant = state.Plant;
    if (chart == 0) {
        float bio = 0, vol = 0, sludge = 0;
        const int n = std::min<int>(plant.NumberOfTanks, TankSlots);
        for (int i = 0; i < n; ++i) {
            const TankRecord& t = plant.Tanks[static_cast<std::size_t>(i)];
            bio += t.Biodegradation_pct;
            vol += t.Volatilization_pct;
            sludge += t.SludgeRemoval_pct;
        }
        return {bio, vol, sludge, state.Totals.Effluent_pct};
    }
    const TankRecord& t = plant.Tanks[static_cast<std::size_t>(chart - 1)];
    return {t.Biodegradation_gh, t.Volatilization_gh, t.RemoveFlux_gh, t.OutflowFlux_gh};
}

void fillRemovalChart(RemovalChart& chart, const SimulationState& state, int index, bool withLabels)
{
    if (index < 0 || index > 3)
        return;
    const auto values = removalValues(state, index);
    chart.setValueTitle(index == 0 ? QStringLiteral("% of influent") : QStringLiteral("g/h"));
    chart.setPercentScale(index == 0);
    chart.setShowLegend(withLabels);
    chart.setColumnCount(RemovalSeries);
    for (int column = 1; column <= RemovalSeries; ++column) {
        chart.setColumn(column);
        if (withLabels) {
            chart.setColumnLabel(
                column < RemovalSeries
                    ? QString::fromLatin1(RemovalLabels[static_cast<std::size_t>(column - 1)])
                    : (index == 0 ? QStringLiteral("Final Effluent") : QStringLiteral("Outflow")));
        }
        // The chart takes each value as the decimal text of the record's single.
        chart.setData(NumberText::EntryForm(values[static_cast<std::size_t>(column - 1)]));
    }
}

RemovalLegend::RemovalLegend(QWidget* parent) : QWidget(parent) {}

void RemovalLegend::setEntries(const QStringList& names)
{
    m_names = names;
    updateGeometry();
    update();
}

namespace {
constexpr int LegendGap = 18; // between one entry's name and the next entry's square
} // namespace

QSize RemovalLegend::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int square = metrics.ascent();
    int width = 0;
    for (const QString& name : m_names)
        width += square + square / 2 + metrics.horizontalAdvance(name) + LegendGap;
    return {std::max(0, width - LegendGap), metrics.height()};
}

void RemovalLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int square = metrics.ascent() * 3 / 4;
    // The entries as one centred line.
    int x = (width() - sizeHint().width()) / 2;
    const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        painter.fillRect(QRect(x, baseline - square, square, square),
                         SeriesColours[static_cast<std::size_t>(i) % SeriesColours.size()]);
        x += metrics.ascent() + metrics.ascent() / 2;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(x, baseline), m_names[i]);
        x += metrics.horizontalAdvance(m_names[i]) + LegendGap;
    }
}
