// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grouped bar chart of a comparison: one group per simulation, in it a bar per removal route
// (biodegradation, volatilization, sludge removal, final effluent) in % of the influent, in the
// colours of the removal charts.

#include "views/RemovalChart.h"

#include <QChartView>
#include <QStringList>

#include <array>
#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QPainter;
class QValueAxis;

class CompareChart : public QChartView {
    Q_OBJECT
public:
    using Shares = std::array<double, RemovalSeries>; // % of influent, in route order

    explicit CompareChart(QWidget* parent = nullptr);

    // One group per label, with its shares.
    void setGroups(const QStringList& labels, const std::vector<Shares>& shares);
    QStringList groups() const { return m_labels; }
    // The share of route (0 to RemovalSeries - 1) in group.
    double share(int group, int route) const;
    QString routeName(int route) const;

    // Draws the chart, under a title line when title is not empty, onto painter, filling size; a
    // chart of its own is laid out for that size, so the picture is never a stretched copy of the
    // screen.
    void paintPicture(QPainter& painter, const QSize& size, const QString& title) const;

private:
    QBarSeries* m_series = nullptr;
    QBarCategoryAxis* m_categories = nullptr;
    QValueAxis* m_values = nullptr;
    QStringList m_labels;
    std::vector<Shares> m_shares;
};
