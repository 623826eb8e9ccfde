// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chemical parameters view: the chemical's inputs beside the temperatures, partition
// coefficients, Z values, half-lives and rate constants derived from them, and, when the
// computation took the plant's conditions, what they gave. Read-only; every number comes from
// the simulation's chemical record.

#include <QDialog>

#include <array>

struct AppContext;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QTableWidget;
class QTabWidget;

class frmChemParam : public QDialog {
    Q_OBJECT
public:
    explicit frmChemParam(AppContext& context, QWidget* parent = nullptr);

    // Fills the half-life grid in hours (0) or days (1); any other index changes nothing.
    void selectTimeUnits(int index);

private:
    void buildLayout();
    QWidget* buildPartitioningTab();
    QWidget* buildBiodegradationTab();
    QWidget* buildSourcesTab();
    QWidget* buildConditionsTab();
    void fill();

    AppContext& m_context;
    QLabel* m_title = nullptr;
    QLabel* m_chemName = nullptr;
    QTabWidget* m_tabs = nullptr;
    class QFormLayout* m_sources = nullptr;

    QLabel* m_type = nullptr;
    QLabel* m_molarMass = nullptr;
    QLabel* m_dataTemperature = nullptr;
    QLabel* m_temperatureK = nullptr;

    QGroupBox* m_partitioningData = nullptr; // type 1
    QLabel* m_waterSolubility = nullptr;
    QLabel* m_molarSolubility = nullptr;
    QLabel* m_vapourPressure = nullptr;
    QLabel* m_henry = nullptr;
    QLabel* m_logKow = nullptr;
    QLabel* m_kow = nullptr;
    QLabel* m_kaw = nullptr;
    QLabel* m_ksw = nullptr;

    QGroupBox* m_partitionCoefficients = nullptr; // types 2 and 3
    std::array<QLabel*, 4> m_coefficientCaption{};
    std::array<QLabel*, 4> m_coefficientValue{};

    QGroupBox* m_zValues = nullptr;
    QLabel* m_zAir = nullptr;
    QLabel* m_zWater = nullptr;
    QLabel* m_zBiosolids = nullptr;

    QLabel* m_readyTestCaption = nullptr;
    QLabel* m_readyTestValue = nullptr;
    QTableWidget* m_biodeg = nullptr;
    QButtonGroup* m_timeUnits = nullptr;
};
