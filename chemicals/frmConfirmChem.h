#pragma once
// The chemical database confirmation: shows the entry of the chemical properties dialog once
// more, names the pending database action (add, add under a new name, change, delete, return to
// the stored values) and carries it out on the chemical table when the user confirms. What it
// stores is read back from its own labels, so it is exactly what the user saw.

#include "ChemDialogParts.h"
#include "DbDialogs.h"

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class ModelDatabase;
struct AppContext;

class frmConfirmChem : public QDialog {
    Q_OBJECT
public:
    // entry: the chemical dialog's entry as it shows it; newName: the name typed in the database
    // message dialog, shown for "Rename Chemical".
    frmConfirmChem(AppContext& context, ModelDatabase& db, ChemEntryTexts entry,
                   const QString& newName = QString(), QWidget* parent = nullptr);

    // What the confirmation did, once it has closed.
    DbOutcome outcome() const { return m_outcome; }

    void reject() override; // Cancel: nothing is stored

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void fill();
    void confirm();
    void finish(std::string_view pendingAction, bool accepted);
    bool resolveStoredName(QString& name);

    AppContext& m_context;
    ModelDatabase& m_db;
    const ChemEntryTexts m_entry;
    const QString m_newName;
    DbOutcome m_outcome;

    QLabel* m_title = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_lblChemName = nullptr;
    QLabel* m_lblChemType = nullptr;
    QLabel* m_lblMolarMass = nullptr;
    QLabel* m_lblChemTemperature = nullptr; // the value, lblChemTemperature(1)
    std::array<QGroupBox*, 3> m_partFrames{};
    std::array<std::array<QLabel*, 3>, 3> m_partValues{}; // Label12/14/16, Label25/27, Label41/43
    QGroupBox* m_halfLifeFrame = nullptr;
    QGroupBox* m_readyTestFrame = nullptr;
    std::array<QLabel*, 5> m_lblHL{};
    QLabel* m_lblReady = nullptr;
    std::array<QLabel*, 5> m_lblReadyHL{};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
};
