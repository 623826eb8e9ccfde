#pragma once
// The chemical properties dialog: the user picks a stored chemical or types a new one (type 1,
// 2 or 3 partitioning data, molar mass, data temperature, and biodegradation as a Ready Test
// result or five half-lives), saves it to or deletes it from the chemical table through the
// confirmations, and on OK hands it to the simulation's chemical record.

#include "SimulationRecords.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class ModelDatabase;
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
struct DbStatus;
struct SimulationState;

// The entry as the dialog shows it, as text. The confirmations show exactly these texts and store
// what they show.
struct ChemEntryTexts {
    QString Name;
    QString Type; // "1", "2", "3", or empty when no type is chosen
    QString MolarMass;
    QString DataTemperature;
    std::vector<QString> PartCoeffs; // the fields of the current type, in field order
    bool ReadyTestMode = false;
    QString ReadyTestValue;
    std::array<QString, 5> ReadyTestEstimates; // h, shown under the Ready Test result
    std::array<QString, 5> HalfLives;          // h
};

class frmChemProp : public QDialog {
    Q_OBJECT
public:
    frmChemProp(AppContext& context, ModelDatabase& db, QWidget* parent = nullptr);

    // New Simulation and Cancel: clears the working chemical and the last accepted one.
    static void Reset(SimulationState& state);

    // Rebuilds the name list from the table, then shows the working chemical, else the first
    // stored one, else a cleared dialog.
    void RefreshChemList();

    ChemEntryTexts EntryTexts() const;
    // 1, 2 or 3; 0 when no type is chosen.
    int CurrentType() const;
    bool TypeOptionsShowing() const;
    QLabel* TitleLabel() const { return m_title; }
    AppContext& Context() const { return m_context; }
    ModelDatabase& Database() const { return m_db; }

    // Shows a failed table operation as a warning with the database's sentence; false then.
    bool ReportDbStatus(const DbStatus& status, QWidget* parent);

    // Openers of the database message dialog and the database confirmation (newName: the name
    // typed for "Rename Chemical"). Replaceable, so that tests can drive the real windows.
    std::function<void(QWidget* parent)> openDbMessage;
    std::function<void(QWidget* parent, const QString& newName)> openConfirm;

    // The button actions.
    void NewChemical();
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
    void showType(int type);
    void setReadyTestMode(bool readyTest);
    bool readyTestMode() const;
    void clearForNew();
    bool isEmpty() const;
    int compareWithTable();
    bool checkAllFields();
    bool checkName();

    void pickName(int index);
    void readyTestLeft();
    void showReadyTestEstimates(float readyTestValue);
    void clearReadyTestEstimates();
    void halfLifeChanged(int index);
    void negligibleClicked(int index);

    std::vector<QLineEdit*> partFields(int type) const;
    QWidget* arrowTarget(QWidget* from, bool up) const;
    void runOpener(const std::function<void()>& open);

    AppContext& m_context;
    ModelDatabase& m_db;
    std::array<float, 5> m_savedHalfLives{}; // last value below 1e11 of each half-life field
    bool m_checkingReadyTest = false;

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
    std::array<QRadioButton*, 2> m_optReadyTest{};
    QLineEdit* m_txtReadyTestValue = nullptr;
    std::array<QLabel*, 5> m_lblReadyTestHL{};
    std::array<QLineEdit*, 5> m_txtHalfLife{};
    std::array<TolvaCheckBox*, 5> m_chkHalfLife{};
    std::array<QLabel*, 5> m_lblHLNeg{};
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
};
