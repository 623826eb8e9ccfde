// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The removal charts window: the chemical and plant names, one chart at a time (the whole plant
// in percent of the chemical entering it, or one tank in grams per hour) chosen by the options
// "System" and "Tank 1" to "Tank 3" (only the tanks in use are offered), OK and Help.

#include <QDialog>

#include <array>

class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class RemovalChart;
struct AppContext;

class frmChart : public QDialog {
    Q_OBJECT
public:
    explicit frmChart(AppContext& context, QWidget* parent = nullptr);

    // Draws chart index: 0 the plant, 1 to 3 a tank. Another index leaves the chart unchanged.
    void optChart_Click(int index);

    RemovalChart* chart() const { return chartRemoval; }
    // The chart shown now: 0 the plant, 1 to 3 a tank.
    int shownChart() const { return m_shown; }
    // Draws the chart shown now, laid out afresh for size.
    void paintShown(QPainter& painter, const QSize& size) const;

private:
    AppContext& m_context;
    int m_shown = 0;
    QLabel* lblChemNameValue = nullptr;
    QLabel* lblSysNameValue = nullptr;
    RemovalChart* chartRemoval = nullptr;
    std::array<QRadioButton*, 4> optChart{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdHelp = nullptr;
};
