// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed page of removal charts: the model name and version, the simulation identifier,
// comments and (optionally) the date and time, the chemical and plant names, the chart of the
// whole plant and a row of small charts, one per tank in use. It is never shown on the screen;
// the report lays it out and renders it onto its printer as vector graphics.

#include <QDateTime>
#include <QWidget>

#include <array>

class QLabel;
class QPainter;
class QRectF;
class RemovalChart;
class RemovalLegend;
struct AppContext;

class frmChartPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmChartPrint(AppContext& context, QWidget* parent = nullptr);

    // The date line: "Date:  <date>  Time:  <time>" of now when on, empty when off.
    void setDateStamp(bool on, const QDateTime& now = QDateTime::currentDateTime());

    // Draws the page, scaled to fit and centred across the top of page (in the painter's
    // coordinates), with vector text and charts.
    void render(QPainter& painter, const QRectF& page);

    RemovalChart* chart(int index) const { return chartRemoval[static_cast<std::size_t>(index)]; }
    const RemovalLegend* tankLegend() const { return legendTanks; }

private:
    AppContext& m_context;
    QLabel* lblModelName = nullptr;
    QLabel* lblVersion = nullptr;
    std::array<QLabel*, 2> lblSimId{};
    QLabel* lblDate = nullptr;
    QLabel* lblChemNameValue = nullptr;
    QLabel* Label1 = nullptr;
    std::array<RemovalChart*, 4> chartRemoval{};
    RemovalLegend* legendTanks = nullptr; // one legend line for the tank charts
};
