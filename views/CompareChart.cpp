// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CompareChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QFontMetrics>
#include <QLegend>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace {

const char* const FinalEffluent = "Final Effluent";

} // namespace

CompareChart::CompareChart(QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    m_series = new QBarSeries(chart);
    for (int r = 0; r < RemovalSeries; ++r) {
        auto* set = new QBarSet(routeName(r));
        set->setColor(removalSeriesColour(r));
        set->setBorderColor(removalSeriesColour(r));
        m_series->append(set);
    }
    chart->addSeries(m_series);
    m_categories = new QBarCategoryAxis(chart);
    chart->addAxis(m_categories, Qt::AlignBottom);
    m_series->attachAxis(m_categories);
    m_values = new QValueAxis(chart);
    m_values->setLabelFormat(QStringLiteral("%g"));
    m_values->setTitleText(QStringLiteral("% of influent"));
    m_values->setRange(0, 100);
    m_values->setTickCount(6);
    chart->addAxis(m_values, Qt::AlignLeft);
    m_series->attachAxis(m_values);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
}

QString CompareChart::routeName(int route) const
{
    if (route >= 0 && route < RemovalSeries - 1)
        return QString::fromLatin1(RemovalLabels[static_cast<std::size_t>(route)]);
    return QString::fromLatin1(FinalEffluent);
}

void CompareChart::setGroups(const QStringList& labels, const std::vector<Shares>& shares)
{
    m_labels = labels;
    m_shares = shares;
    m_shares.resize(static_cast<std::size_t>(labels.size()), Shares{});
    m_categories->clear();
    m_categories->append(labels);
    const QList<QBarSet*> sets = m_series->barSets();
    double low = 0;
    for (int r = 0; r < RemovalSeries; ++r) {
        QBarSet* set = sets.at(r);
        set->remove(0, set->count());
        for (const Shares& s : m_shares) {
            set->append(s[static_cast<std::size_t>(r)]);
            low = std::min(low, s[static_cast<std::size_t>(r)]);
        }
    }
    // Shares run from 0 to 100; a negative one (no removal at all) widens the axis downwards.
    m_values->setRange(low < 0 ? low : 0, 100);
    if (low < 0)
        m_values->applyNiceNumbers();
}

double CompareChart::share(int group, int route) const
{
    if (group < 0 || group >= int(m_shares.size()) || route < 0 || route >= RemovalSeries)
        return 0;
    return m_shares[static_cast<std::size_t>(group)][static_cast<std::size_t>(route)];
}

void CompareChart::paintPicture(QPainter& painter, const QSize& size, const QString& title) const
{
    painter.save();
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int titleHeight = title.isEmpty() ? 0 : metrics.height() * 3 / 2;
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, size.width(), titleHeight), Qt::AlignCenter,
                     metrics.elidedText(title, Qt::ElideMiddle, size.width() - 8));
    painter.restore();

    CompareChart chart;
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.setFrameShape(QFrame::NoFrame);
    const QSize chartSize(size.width(), std::max(1, size.height() - titleHeight));
    chart.resize(chartSize);
    chart.setGroups(m_labels, m_shares);
    chart.show();
    chart.scene()->render(&painter, QRectF(QPointF(0, titleHeight), QSizeF(chartSize)),
                          chart.sceneRect());
}
