#pragma once
// The treatment plant properties dialog: the plant of the simulation with its influent, mass
// transfer coefficients and one to three tanks, picked from and saved to the "Systems" table.
// OK hands the entry to the simulation's PlantRecord; the database operations go through the
// confirmation windows frmDBMessSystem and frmConfirmSystem.

#include "AppContext.h"
#include "ModelDatabase.h"

#include <QDialog>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TolvaCheckBox;

class frmTreatProp : public QDialog {
    Q_OBJECT
public:
    frmTreatProp(AppContext& context, ModelDatabase& db, QWidget* parent = nullptr);

    // Clears what the dialog remembers between openings: PlantTableCopy and its own record.
    // Cancel and New Simulation call it.
    static void Reset(SimulationState& state);

    // One tank as the dialog shows it: the choices and the texts of the fields.
    struct TankEntry {
        bool lagoon = false;
        int aeration = 0, recycle = 0, remove = 0; // values of the three check boxes
        QString area, depth, fractBiosolids, sludge, outflow, aerationRate, recycleFraction,
            removeFraction;
    };
    // The whole entry as shown, read by the confirmation window.
    struct Entry {
        QString name, numberOfTanks, influentTotal, influentVSS, mtcLiquid, mtcGas;
        std::array<TankEntry, TankSlots> tanks;
    };
    Entry CurrentEntry() const;

    // Refills the name list and shows PlantTableCopy, the first stored plant, or a blank entry.
    void RefreshSystemList();
    // Shows a plant record in the fields.
    void ShowPlant(const PlantRecord& plant);
    // Reads the fields into a plant record, deriving each tank's type from its choices.
    void ReadPlant(PlantRecord& plant);
    // The entry check of OK and Save; true when a field failed (its message has been shown).
    bool ErrorCheckFields();

    void EnableTankTab(int i);
    void DisableTankTab(int i);
    void ResetTanks();
    void ClearForNewSystem();

    int TankIndex() const { return m_tankIndex; }
    QLabel* titleStrip() const { return m_title; }

    // Runs a window opened over the dialog (the confirmation, the database message) modally and
    // returns its result; tests replace it to act on the window instead.
    std::function<int(QDialog&)> openWindow;

    // Protected name: Save and Delete are not offered for it.
    static inline const QString OriginalSystem = QStringLiteral("Original System");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    void buildWindow();
    QWidget* buildTankTab(int i);
    void buildArrowKeys();

    void setNumTanksText(const QString& text);
    void tankCountRule();
    bool checkNumTanksText();
    void aerationRule(int i);
    void recycleRule(int i);
    void removeRule(int i);
    void keepSludgeAvailable(int i);
    void updateDatabaseButtons();
    void setCheckAvailable(TolvaCheckBox* box, bool available);
    void setEditAvailable(QLineEdit* field, bool available);

    void systemPicked(int index);
    void cmdOK_Click();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdHelp_Click();

    int compareTableCopy();
    PlantRecord& tableCopy();

    AppContext& m_context;
    ModelDatabase& m_db;
    int m_tankIndex = 0;

    QLabel* m_title = nullptr;
    QComboBox* cboSystemName = nullptr;
    QComboBox* cboNumTanks = nullptr;
    QLineEdit* txtInfluentTotal = nullptr;
    QLineEdit* txtInfluentVSS = nullptr;
    QLineEdit* txtMTCLiquid = nullptr;
    QLineEdit* txtMTCGas = nullptr;
    QTabWidget* sstTanks = nullptr;
    std::array<QRadioButton*, TankSlots> optTypeTank{};
    std::array<QRadioButton*, TankSlots> optTypeLagoon{};
    std::array<QLineEdit*, TankSlots> txtArea{};
    std::array<QLineEdit*, TankSlots> txtDepth{};
    std::array<QLineEdit*, TankSlots> txtFractBiosolids{};
    std::array<QLineEdit*, TankSlots> txtSludgeVSSConc{};
    std::array<QLineEdit*, TankSlots> txtOutflow{};
    std::array<QLineEdit*, TankSlots> txtAerationRate{};
    std::array<QLineEdit*, TankSlots> txtRecycleTotal{};
    std::array<QLineEdit*, TankSlots> txtRemoveTotal{};
    std::array<TolvaCheckBox*, TankSlots> chkAerationRate{};
    std::array<TolvaCheckBox*, TankSlots> chkRecycle{};
    std::array<TolvaCheckBox*, TankSlots> chkRemove{};
    std::array<QLabel*, TankSlots> lblAerationRate{};
    std::array<QLabel*, TankSlots> lblRecycle{};
    std::array<QLabel*, TankSlots> lblRemove{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;

    // Up and Down targets of the fields that have them.
    struct ArrowTargets {
        QWidget* up = nullptr;
        QWidget* down = nullptr;
    };
    std::vector<std::pair<QObject*, ArrowTargets>> m_arrows;
};
