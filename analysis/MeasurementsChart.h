// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart of a validation against measurements, shared by the Measurements window and the
// printed validation page: predicted against measured removal (%), the 1:1 line and the band of
// +-20 percentage points around it.

#include <QChartView>
#include <QList>
#include <QPointF>

class MeasurementsChart : public QChartView {
    Q_OBJECT
public:
    explicit MeasurementsChart(QWidget* parent = nullptr);

    // Shows the points, measured (x) against predicted (y) removal in %.
    void setPoints(const QList<QPointF>& points);
    // Smaller fonts, for a printed page.
    void setCompact(bool compact);

    const QList<QPointF>& points() const { return m_points; }
    // The axes' range: from the lowest removal shown (0 or below) to 100 %.
    double low() const { return m_low; }

private:
    QList<QPointF> m_points;
    double m_low = 0;
    bool m_compact = false;
};
