#pragma once
// The database message "Treatment Plant Database Message": Save found a stored plant of the
// same name with other values. The user either changes the stored plant or adds the entry under
// a new name; either way the confirmation window follows.

#include "AppContext.h"
#include "DbDialogs.h"
#include "ModelDatabase.h"
#include "TreatPropSupport.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmDBMessSystem : public QDialog {
    Q_OBJECT
public:
    // entry: the plant dialog's entry as it shows it; openWindow runs the confirmation.
    frmDBMessSystem(AppContext& context, ModelDatabase& db, PlantEntryTexts entry,
                    WindowOpener openWindow, QWidget* parent = nullptr);

    // What the confirmation it opened did (nothing when none was confirmed).
    DbOutcome outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();
    void cmdHelp_Click();
    void refuseNewName(const QString& title, const QString& text);
    void openConfirmation(std::string_view action, const QString& newName);

    AppContext& m_context;
    ModelDatabase& m_db;
    const PlantEntryTexts m_entry;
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
