// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results view: the chemical mass balance of the plant and of each tank, the state of each
// tank and the chemical's streams, as tables with a choice of units. Read-only; a unit choice
// selects other stored fields of the records and converts nothing.

#include <QDialog>

#include <array>

struct AppContext;
struct PlantRecord;
class QButtonGroup;
class QLabel;
class QTableWidget;
class QTabWidget;

class frmResults : public QDialog {
    Q_OBJECT
public:
    explicit frmResults(AppContext& context, QWidget* parent = nullptr);

    // Option handlers; an index outside the group's options changes nothing.
    void selectMassBalanceUnits(int index); // 0 g/h, 1 mol/h, 2 %
    void selectTanksUnits(int index);       // 0 g/m3, 1 mol/m3
    void selectStreamsFlowUnits(int index); // 0 g/h, 1 mol/h
    void selectStreamsConcUnits(int index); // 0 g/m3, 1 mol/m3

private:
    void buildLayout();
    QWidget* buildMassBalancePage();
    QWidget* buildTanksPage();
    QWidget* buildStreamsPage(int index);

    AppContext& m_context;
    const PlantRecord& m_plant;
    int m_tanks = 0; // tanks in use, 1..3
    bool m_typeTwo = false;
    QString m_gm3;   // g/m3
    QString m_molm3; // mol/m3
    QString m_m3h;   // m3/h

    QLabel* m_title = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_massBalance = nullptr;
    std::array<QLabel*, 3> m_overall{};     // influent, effluent, total removed
    std::array<float, 3> m_overallValues{}; // their values in the units shown, for Copy All
    QTableWidget* m_tanksGrid = nullptr;
    std::array<QTableWidget*, 4> m_streams{};
    QButtonGroup* m_massBalanceUnits = nullptr;
    QButtonGroup* m_tanksUnits = nullptr;
    QButtonGroup* m_streamsFlowUnits = nullptr;
    QButtonGroup* m_streamsConcUnits = nullptr;
};
