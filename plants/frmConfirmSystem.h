#pragma once
// The confirmation of a change to the "Systems" table: shows the plant exactly as the plant
// dialog holds it, read-only, with a title, explanation and action button that fit the pending
// operation (GeneralValues::PendingDbAction), and carries the operation out when confirmed.

#include "AppContext.h"
#include "ModelDatabase.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;
class TolvaCheckBox;
class frmTreatProp;

class frmConfirmSystem : public QDialog {
    Q_OBJECT
public:
    // newName is the name typed in the database message; it is shown for "Rename System".
    frmConfirmSystem(AppContext& context, ModelDatabase& db, frmTreatProp& owner,
                     QWidget* parent = nullptr, const QString& newName = QString());

    // Sets the texts for the pending operation and copies the plant dialog's values.
    void FormSettings();
    // Copies the plant dialog's values into the labels, as text exactly as the dialog shows it.
    void LoadTreatValues();
    // Reads the window back into PlantTableCopy.
    void ReadConfirmedPlant();

    QLabel* titleStrip() const { return lblTitle; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    void buildWindow();
    QWidget* buildTankTab(int i);
    void cmdDB_OK_Click();
    void cmdDB_Help_Click();
    bool carryOut(const std::string& action);

    AppContext& m_context;
    ModelDatabase& m_db;
    frmTreatProp& m_owner;
    QString m_newName;

    QLabel* lblTitle = nullptr;
    QLabel* lblDbOp = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblNumber = nullptr;
    QLabel* lblInfluentTotal = nullptr;
    QLabel* lblInfluentVSS = nullptr;
    QLabel* lblMTCLiquid = nullptr;
    QLabel* lblMTCGas = nullptr;
    QTabWidget* sstTanks = nullptr;
    std::array<QLabel*, TankSlots> lblType{};
    std::array<QLabel*, TankSlots> lblArea{};
    std::array<QLabel*, TankSlots> lblDepth{};
    std::array<QLabel*, TankSlots> lblFractBiosolids{};
    std::array<QLabel*, TankSlots> lblSludgeVSSConc{};
    std::array<QLabel*, TankSlots> lblSludgeUnit{};
    std::array<QLabel*, TankSlots> lblOutFlow{};
    std::array<QLabel*, TankSlots> lblAerationRate{};
    std::array<QLabel*, TankSlots> lblAerationUnit{};
    std::array<QLabel*, TankSlots> lblRecycleTotal{};
    std::array<QLabel*, TankSlots> lblRemoveTotal{};
    std::array<TolvaCheckBox*, TankSlots> chkAerationRate{};
    std::array<TolvaCheckBox*, TankSlots> chkRecycle{};
    std::array<TolvaCheckBox*, TankSlots> chkRemove{};
    QPushButton* cmdDB_OK = nullptr;
    QPushButton* cmdDB_Canc = nullptr;
    QPushButton* cmdDB_Help = nullptr;
};
