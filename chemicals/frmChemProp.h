// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chemical properties dialog: the user picks a stored chemical or types a new one (type 1,
// 2 or 3 partitioning data, molar mass, data temperature, and biodegradation as a Ready Test
// result or five half-lives), saves it to or deletes it from the chemical table through the
// confirmations, and on OK hands it to the simulation's chemical record.

#include "chemicals/ChemTableEntry.h"
#include "model/SimulationRecords.h"
#include "shell/DbDialogs.h"
#include "store/ModelDatabase.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class DbWindows;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TolvaCheckBox;
struct AppContext;
struct SimulationState;

class frmChemProp : public QDialog {
    Q_OBJECT
public:
    frmChemProp(AppContext& context, ModelDatabase& db, QWidget* parent = nullptr);

    // Opens the dialog on the stored chemical name to work on the table alone (Save, Delete,
    // New): OK is not offered and Cancel reads "Close", so the simulation keeps its chemical,
    // and what the simulation's dialog remembers is as it was before. prepare, when given, sees
    // the dialog before it shows (tests reach its windows through it).
    static void EditStoredRow(AppContext& context, ModelDatabase& db, const QString& name,
                              QWidget* parent,
                              const std::function<void(frmChemProp&)>& prepare = {});

    // Rebuilds the name list from the table, then shows the working chemical, else the first
    // stored one, else a cleared dialog.
    void RefreshChemList();

    ChemEntryTexts EntryTexts() const;
    // The type shown or chosen; none when no type is chosen.
    std::optional<ChemicalType> CurrentType() const;
    bool TypeOptionsShowing() const;
    QLabel* titleStrip() const { return m_title; }

    // Runs the database message and the confirmation over the dialog; tests replace it to act
    // on the windows.
    WindowOpener openWindow = execWindow;

    // The button actions.
    void NewChemical();
    // Opens the "Sources" dialog on the entry's CAS number, SMILES, notes and sources.
    void Sources();
    // Opens the "Ionisation and Temperature" dialog on the entry's optional inputs; tests replace
    // it to act on the dialog.
    void Conditions();
    std::function<int(QDialog&)> openConditions = [](QDialog& dialog) { return dialog.exec(); };
    void Save();
    void Delete();
    void OK();
    void Cancel();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    QGroupBox* buildBiodegradationFrame();
    void connectActions();

    void showRecord(const ChemicalRecord& chem);
    void readInto(ChemicalRecord& chem) const;
    void showType(ChemicalType type);
    void setReadyTestMode(bool readyTest);
    bool readyTestMode() const;
    void clearForNew();
    bool isEmpty() const;
    std::optional<StoredMatch> compareWithTable();
    bool checkAllFields();
    bool checkName();

    void pickName(int index);
    // Notes the entry just shown, and whether it is its stored row, for pickName.
    void noteShownEntry(bool stored);
    void readyTestLeft();
    void showReadyTestEstimates(float readyTestValue);
    void clearReadyTestEstimates();
    void halfLifeChanged(int index);
    void negligibleClicked(int index);

    // The entry field of a number input of the chemical table (InputFields::ChemicalColumn).
    QLineEdit* inputField(int column) const;
    // The fields of the partitioning data of the type, in column order; none without a type.
    std::vector<QLineEdit*> partFields(std::optional<ChemicalType> type) const;
    QWidget* arrowTarget(QWidget* from, bool up) const;
    // The database windows, run over the dialog through openWindow.
    DbWindows dbWindows();

    AppContext& m_context;
    ModelDatabase& m_db;
    std::array<float, 5> m_savedHalfLives{}; // last value below 1e11 of each half-life field
    // The entry's descriptive texts (CAS number, SMILES, notes, sources), edited in the
    // "Sources" dialog; only those fields of the record are used.
    ChemicalRecord m_texts;
    // The entry's optional inputs (dissociation, pKa, ion drop, measured Kd, enthalpy,
    // biodegradation temperature), edited in the "Ionisation and Temperature" dialog.
    ChemicalRecord m_optional;
    bool m_checkingReadyTest = false;
    // The entry as last shown from a record or cleared (Ui::entryState, the name left out) and
    // the name then in the name field: a pick from the list over other values asks first.
    QStringList m_shownState;
    QString m_shownName;
    bool m_shownStored = true;   // the entry shown was its stored row
    ChemicalRecord m_shownTexts; // its descriptive texts: Close asks before dropping others

    QLabel* m_title = nullptr;
    QComboBox* m_cboChemName = nullptr;
    std::array<QRadioButton*, 3> m_optChemType{}; // options "1", "2", "3"
    QButtonGroup* m_typeGroup = nullptr;
    QLabel* m_lblChemTypeValue = nullptr;
    QLineEdit* m_txtMolarMass = nullptr;
    QLineEdit* m_txtDataTempC = nullptr;
    QStackedWidget* m_partFrames = nullptr;
    std::array<QGroupBox*, 3> m_fraPartCoeff{};
    std::array<QLineEdit*, 3> m_txtPartCoeff1{};
    std::array<QLineEdit*, 2> m_txtPartCoeff2{};
    std::array<QLineEdit*, 2> m_txtPartCoeff3{};
    // The entry field of each number input, by its chemical column; nullptr for the name, the
    // type and the Ready Test choice.
    std::vector<QLineEdit*> m_inputFields;
    std::array<QRadioButton*, 2> m_optReadyTest{};
    QLineEdit* m_txtReadyTestValue = nullptr;
    std::array<QLabel*, 5> m_lblReadyTestHL{};
    std::array<QLineEdit*, 5> m_txtHalfLife{};
    std::array<TolvaCheckBox*, 5> m_chkHalfLife{};
    std::array<QLabel*, 5> m_lblHLNeg{};
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdSources = nullptr;
    QPushButton* m_cmdConditions = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
};
