#pragma once
// The chemical database message dialog: Save found the entry's name stored with other values;
// the user chooses between changing the stored chemical and adding the entry under a new name,
// and the database confirmation then carries the choice out.

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmChemProp;

class frmDBMessChem : public QDialog {
    Q_OBJECT
public:
    explicit frmDBMessChem(frmChemProp& chemDialog, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void confirm();
    void openConfirmation(const char* action, const QString& newName);

    frmChemProp& m_chem;
    QLabel* m_title = nullptr;
    QLabel* m_label2 = nullptr;
    std::array<QRadioButton*, 2> m_optSave{};
    QLabel* m_lblOptSave = nullptr;
    QLineEdit* m_txtNewNm = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
};
