#pragma once
// The database message "Treatment Plant Database Message": Save found a stored plant of the
// same name with other values. The user either changes the stored plant or adds the entry under
// a new name; either way the confirmation window follows.

#include "AppContext.h"
#include "ModelDatabase.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmTreatProp;

class frmDBMessSystem : public QDialog {
    Q_OBJECT
public:
    frmDBMessSystem(AppContext& context, ModelDatabase& db, frmTreatProp& owner,
                    QWidget* parent = nullptr);

    QLabel* titleStrip() const { return m_title; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();
    void cmdHelp_Click();
    void refuseNewName(const QString& title, const QString& text);
    void openConfirmation(const QString& newName);

    AppContext& m_context;
    ModelDatabase& m_db;
    frmTreatProp& m_owner;

    QLabel* m_title = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QRadioButton*, 2> optSave{};
    QLabel* lblOptSave = nullptr;
    QLineEdit* txtNewNm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};
