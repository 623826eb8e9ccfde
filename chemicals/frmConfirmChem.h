#pragma once
// The chemical database confirmation: shows the entry of the chemical properties dialog once
// more, names the pending database action (add, add under a new name, change, delete, return to
// the stored values) and carries it out on the chemical table when the user confirms. What it
// stores is read back from its own labels, so it is exactly what the user saw.

#include <QDialog>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class frmChemProp;

class frmConfirmChem : public QDialog {
    Q_OBJECT
public:
    // newName: the name typed in the database message dialog, shown for "Rename Chemical".
    frmConfirmChem(frmChemProp& chemDialog, const QString& newName, QWidget* parent = nullptr);

    void reject() override; // Cancel: nothing is stored

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void fill();
    void confirm();
    void finish(const char* pendingAction, bool accepted);
    bool resolveStoredName(QString& name);

    frmChemProp& m_chem;
    QString m_newName;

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
