#pragma once
// The confirmation of a change to the "Systems" table: shows the plant exactly as the plant
// dialog holds it, read-only, with a title, explanation and action button that fit the pending
// operation (GeneralValues::PendingDbAction), and carries the operation out when confirmed.

#include "AppContext.h"
#include "DbDialogs.h"
#include "ModelDatabase.h"
#include "TreatPropSupport.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;
class TolvaCheckBox;

class frmConfirmSystem : public QDialog {
    Q_OBJECT
public:
    // entry: the plant dialog's entry as it shows it; newName: the name typed in the database
    // message, shown for "Rename System".
    frmConfirmSystem(AppContext& context, ModelDatabase& db, PlantEntryTexts entry,
                     const QString& newName = QString(), QWidget* parent = nullptr);

    // What the confirmation did, once it has closed.
    DbOutcome outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    void buildWindow();
    QWidget* buildTankTab(int i);
    void cmdDB_OK_Click();
    void cmdDB_Help_Click();
    // Sets the texts for the pending operation and copies the entry into the labels.
    void FormSettings();
    void LoadTreatValues();
    // Reads the window back into PlantTableCopy.
    void ReadConfirmedPlant();
    bool carryOut(const std::string& action);

    AppContext& m_context;
    ModelDatabase& m_db;
    const PlantEntryTexts m_entry;
    const QString m_newName;
    DbOutcome m_outcome;

    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblDbOp = nullptr;
    QLabel* m_lblInfo = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_lblName = nullptr;
    QLabel* m_lblNumber = nullptr;
    QLabel* m_lblInfluentTotal = nullptr;
    QLabel* m_lblInfluentVSS = nullptr;
    QLabel* m_lblMTCLiquid = nullptr;
    QLabel* m_lblMTCGas = nullptr;
    QTabWidget* m_sstTanks = nullptr;
    std::array<QLabel*, TankSlots> m_lblType{};
    std::array<QLabel*, TankSlots> m_lblArea{};
    std::array<QLabel*, TankSlots> m_lblDepth{};
    std::array<QLabel*, TankSlots> m_lblFractBiosolids{};
    std::array<QLabel*, TankSlots> m_lblSludgeVSSConc{};
    std::array<QLabel*, TankSlots> m_lblSludgeUnit{};
    std::array<QLabel*, TankSlots> m_lblOutFlow{};
    std::array<QLabel*, TankSlots> m_lblAerationRate{};
    std::array<QLabel*, TankSlots> m_lblAerationUnit{};
    std::array<QLabel*, TankSlots> m_lblRecycleTotal{};
    std::array<QLabel*, TankSlots> m_lblRemoveTotal{};
    std::array<TolvaCheckBox*, TankSlots> m_chkAerationRate{};
    std::array<TolvaCheckBox*, TankSlots> m_chkRecycle{};
    std::array<TolvaCheckBox*, TankSlots> m_chkRemove{};
    QPushButton* m_cmdDB_OK = nullptr;
    QPushButton* m_cmdDB_Canc = nullptr;
    QPushButton* m_cmdDB_Help = nullptr;
};
