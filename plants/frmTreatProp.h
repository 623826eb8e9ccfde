// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The treatment plant properties dialog: the plant of the simulation with its influent, mass
// transfer coefficients and one to three tanks, picked from and saved to the "Systems" table.
// OK hands the entry to the simulation's PlantRecord; the database operations go through the
// database windows frmDBMessSystem and frmConfirmSystem (see PlantTableEntry).

#include "plants/TreatPropSupport.h"
#include "shell/AppContext.h"
#include "shell/DbDialogs.h"
#include "store/ModelDatabase.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DbWindows;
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

    // Opens the dialog on the stored plant name to work on the table alone (Save, Delete, New):
    // OK is not offered and Cancel reads "Close", so the simulation keeps its plant, and what
    // the simulation's dialog remembers is as it was before. prepare, when given, sees the
    // dialog before it shows (tests reach its windows through it).
    static void EditStoredRow(AppContext& context, ModelDatabase& db, const QString& name,
                              QWidget* parent,
                              const std::function<void(frmTreatProp&)>& prepare = {});

    // The whole entry as shown, as text; the confirmation shows exactly these texts.
    PlantEntryTexts EntryTexts() const;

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

    // Runs the database message and the confirmation over the dialog; tests replace it to act
    // on the windows.
    WindowOpener openWindow = execWindow;

    // Opens the "Plant Conditions" dialog on the plant's water temperature, pH and biodegradation
    // theta; tests replace openConditions to act on the dialog.
    void Conditions();
    std::function<int(QDialog&)> openConditions = [](QDialog& dialog) { return dialog.exec(); };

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
    // Notes the plant just shown, and whether it is its stored row, for systemPicked.
    void noteShownEntry(bool stored);
    void cmdOK_Click();
    void cmdNew_Click();
    // Opens the "Sources" dialog on the plant's location, notes and source.
    void cmdSources_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdHelp_Click();

    std::optional<StoredMatch> compareWithTable(const PlantRecord& plant);
    std::optional<StoredMatch> compareTableCopy();
    // The database windows, run over the dialog through openWindow.
    DbWindows dbWindows();
    PlantRecord& tableCopy();

    AppContext& m_context;
    ModelDatabase& m_db;
    int m_tankIndex = 0;
    // The entry as last shown from a record or cleared (Ui::entryState, the name left out) and
    // the name then in the name field: a pick from the list over other values asks first.
    QStringList m_shownState;
    QString m_shownName;
    bool m_shownStored = true; // the plant shown was its stored row
    PlantRecord m_shownTexts;  // its descriptive texts: Cancel asks before dropping others

    QLabel* m_title = nullptr;
    QComboBox* m_cboSystemName = nullptr;
    QComboBox* m_cboNumTanks = nullptr;
    QLineEdit* m_txtInfluentTotal = nullptr;
    QLineEdit* m_txtInfluentVSS = nullptr;
    QLineEdit* m_txtMTCLiquid = nullptr;
    QLineEdit* m_txtMTCGas = nullptr;
    QTabWidget* m_sstTanks = nullptr;
    std::array<QRadioButton*, TankSlots> m_optTypeTank{};
    std::array<QRadioButton*, TankSlots> m_optTypeLagoon{};
    std::array<QLineEdit*, TankSlots> m_txtArea{};
    std::array<QLineEdit*, TankSlots> m_txtDepth{};
    std::array<QLineEdit*, TankSlots> m_txtFractBiosolids{};
    std::array<QLineEdit*, TankSlots> m_txtSludgeVSSConc{};
    std::array<QLineEdit*, TankSlots> m_txtOutflow{};
    std::array<QLineEdit*, TankSlots> m_txtAerationRate{};
    std::array<QLineEdit*, TankSlots> m_txtRecycleTotal{};
    std::array<QLineEdit*, TankSlots> m_txtRemoveTotal{};
    std::array<TolvaCheckBox*, TankSlots> m_chkAerationRate{};
    std::array<TolvaCheckBox*, TankSlots> m_chkRecycle{};
    std::array<TolvaCheckBox*, TankSlots> m_chkRemove{};
    std::array<QLabel*, TankSlots> m_lblAerationRate{};
    std::array<QLabel*, TankSlots> m_lblRecycle{};
    std::array<QLabel*, TankSlots> m_lblRemove{};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdSources = nullptr;
    QPushButton* m_cmdConditions = nullptr;
    // The entry's descriptive texts, edited in the "Sources" dialog; only those fields are used.
    PlantRecord m_texts;
    // The entry's conditions, edited in the "Plant Conditions" dialog; only those fields are used.
    PlantRecord m_conditions;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdDelete = nullptr;
};
