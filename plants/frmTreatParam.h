// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The treatment plant parameters view: the plant's inputs beside the volumes, water and solids
// flows, solids concentrations and retention times computed for it. Read-only; every number
// comes from the simulation's plant record.

#include <QDialog>

#include <array>

struct AppContext;
struct PlantRecord;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QTableWidget;
class QTabWidget;

class frmTreatParam : public QDialog {
    Q_OBJECT
public:
    explicit frmTreatParam(AppContext& context, QWidget* parent = nullptr);

    // Fills the retention times in hours (0) or days (1); any other index changes nothing.
    void selectTimeUnits(int index);

private:
    void buildLayout();
    QWidget* buildHeader();
    QGroupBox* buildMlssFrame();
    QWidget* buildTanksTab();
    // grdStreams(index) with its units; the water flows (0) also with the influent fractions.
    QWidget* buildStreamsTab(int index, const QString& unit);
    QWidget* buildRetentionTab();

    AppContext& m_context;
    const PlantRecord& m_plant;
    int m_tanks = 0; // tanks in use, 1..3
    QLabel* m_title = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_tanksGrid = nullptr;
    QTableWidget* m_fractions = nullptr;
    std::array<QTableWidget*, 3> m_streams{};
    QTableWidget* m_retention = nullptr;
    QButtonGroup* m_timeUnits = nullptr;
};
