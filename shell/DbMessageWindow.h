// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database message of both tables (frmDBMessChem, frmDBMessSystem): Save found the entry's
// name stored with other values. The user chooses between changing the stored row and adding
// the entry under a new name that no row holds yet; the confirmation of that choice then opens
// over the message.

#include "shell/DbDialogs.h"

#include <QDialog>

#include <array>
#include <functional>

class DbTableEntry;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct AppContext;

class DbMessageWindow : public QDialog {
    Q_OBJECT
public:
    // Opens the confirmation of action over parent (newName: the name typed for Rename) and
    // returns what it did.
    using Confirm =
        std::function<DbOutcome(DbAction action, const QString& newName, QWidget* parent)>;

    DbMessageWindow(AppContext& context, const DbTableEntry& entry, int helpTopic, Confirm confirm,
                    QWidget* parent = nullptr);

    // What the confirmation it opened did (nothing when none was confirmed).
    DbOutcome outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdOK_Click();
    void refuseNewName(const QString& title, const QString& text, const QString& style);
    void openConfirmation(DbAction action, const QString& newName);

    AppContext& m_context;
    const DbTableEntry& m_entry;
    const int m_helpTopic;
    Confirm m_confirm;
    DbOutcome m_outcome;

    QLabel* m_title = nullptr;
    std::array<QRadioButton*, 2> m_optSave{};
    QLineEdit* m_txtNewNm = nullptr;
    QPushButton* m_cmdOK = nullptr;
};
