#pragma once
// The chemical database message dialog: Save found the entry's name stored with other values;
// the user chooses between changing the stored chemical and adding the entry under a new name,
// and the database confirmation then carries the choice out.

#include "ChemDialogParts.h"
#include "DbDialogs.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ModelDatabase;
struct AppContext;

class frmDBMessChem : public QDialog {
    Q_OBJECT
public:
    // entry: the chemical dialog's entry as it shows it; openWindow runs the confirmation.
    frmDBMessChem(AppContext& context, ModelDatabase& db, ChemEntryTexts entry,
                  WindowOpener openWindow, QWidget* parent = nullptr);

    // What the confirmation it opened did (nothing when none was confirmed).
    DbOutcome outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void confirm();
    void openConfirmation(std::string_view action, const QString& newName);

    AppContext& m_context;
    ModelDatabase& m_db;
    const ChemEntryTexts m_entry;
    WindowOpener m_openWindow;
    DbOutcome m_outcome;
    QLabel* m_title = nullptr;
    QLabel* m_label2 = nullptr;
    std::array<QRadioButton*, 2> m_optSave{};
    QLabel* m_lblOptSave = nullptr;
    QLineEdit* m_txtNewNm = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
};
