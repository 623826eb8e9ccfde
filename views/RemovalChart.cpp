#include "RemovalChart.h"

#include "NumberText.h"
#include "SimulationState.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegend>
#include <QValueAxis>

#include <algorithm>

namespace {

// Colours by series number, so the small tank charts without a legend match the plant's.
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
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_series->setLabelsPrecision(4);
    m_series->setBarWidth(0.85);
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
    rescale();
}

void RemovalChart::setValueFont(const QFont& font)
{
    m_valueFont = font;
    for (QBarSet* set : m_series->barSets())
        set->setLabelFont(font);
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
    while (m_series->count() > count)
        m_series->remove(m_series->barSets().constLast());
    while (m_series->count() < count) {
        auto* set = new QBarSet(QString());
        set->append(0);
        set->setColor(
            SeriesColours[static_cast<std::size_t>(m_series->count()) % SeriesColours.size()]);
        set->setLabelColor(Qt::black);
        set->setLabelFont(m_valueFont);
        m_series->append(set);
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

// The value axis runs from zero (or the lowest value) to a round number above the highest bar,
// leaving room for the value written over it.
void RemovalChart::rescale()
{
    double low = 0, high = 0;
    for (const QBarSet* set : m_series->barSets()) {
        low = std::min(low, set->at(0));
        high = std::max(high, set->at(0));
    }
    if (high <= low)
        high = low + 1;
    m_values->setTickCount(5);
    m_values->setRange(low, high + (high - low) * 0.1);
    m_values->applyNiceNumbers();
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
