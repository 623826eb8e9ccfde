// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/MeasurementsChart.h"

#include <QAreaSeries>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor PointColour(96, 140, 190);
const QColor BandColour(240, 170, 60, 70);
const QColor LineColour(200, 30, 30);

QFont chartFont(bool compact, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(compact ? 7 : 9);
    font.setBold(bold);
    return font;
}

} // namespace

MeasurementsChart::MeasurementsChart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(200, 150);
    setPoints({});
}

void MeasurementsChart::setCompact(bool compact)
{
    m_compact = compact;
    setPoints(m_points);
}

void MeasurementsChart::setPoints(const QList<QPointF>& points)
{
    m_points = points;
    m_low = 0;
    for (const QPointF& p : points)
        m_low = std::min({m_low, p.x(), p.y()});
    // A negative removal widens the axes down to the next ten below it.
    m_low = std::floor(m_low / 10) * 10;
    const double high = 100;

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setTitleFont(chartFont(m_compact, true));
    chart->setTitle(QStringLiteral("Predicted against measured removal"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(chartFont(m_compact));

    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (double x : {m_low, high}) {
        upper->append(x, std::min(x + 20, high));
        lower->append(x, std::max(x - 20, m_low));
    }
    // The band's edges bend where they meet the frame.
    upper->insert(1, QPointF(high - 20, high));
    lower->insert(1, QPointF(m_low + 20, m_low));
    auto* band = new QAreaSeries(upper, lower);
    band->setName(QStringLiteral("\u00B120 pp"));
    band->setColor(BandColour);
    band->setBorderColor(Qt::transparent);
    chart->addSeries(band);

    auto* identity = new QLineSeries;
    identity->setName(QStringLiteral("1:1"));
    identity->append(m_low, m_low);
    identity->append(high, high);
    identity->setPen(QPen(LineColour, 1.5));
    chart->addSeries(identity);

    auto* scatter = new QScatterSeries;
    scatter->setName(QStringLiteral("Rows"));
    scatter->setMarkerSize(m_compact ? 6 : 8);
    scatter->setColor(PointColour);
    scatter->setBorderColor(PointColour.darker(130));
    for (const QPointF& p : points)
        scatter->append(p);
    chart->addSeries(scatter);

    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    for (QValueAxis* axis : {x, y}) {
        axis->setRange(m_low, high);
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(high - m_low > 120 ? 40 : 20);
        axis->setTitleFont(chartFont(m_compact));
        axis->setLabelsFont(chartFont(m_compact));
    }
    x->setTitleText(QStringLiteral("Measured (%)"));
    y->setTitleText(QStringLiteral("Predicted (%)"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}
