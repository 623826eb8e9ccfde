// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database confirmation of both tables (frmConfirmChem, frmConfirmSystem): shows the entry
// of the properties dialog read-only under the name the action acts on, with the title, texts
// and button of the action, and carries the action out when the user confirms. Change and
// Delete show the stored row's own spelling of the name; Rename shows the new name.

#include "shell/DbDialogs.h"

#include <QDialog>
#include <QString>

class DbTableEntry;
class QLabel;
class QPushButton;
struct AppContext;

class DbConfirmWindow : public QDialog {
    Q_OBJECT
public:
    // newName: the name typed in the database message, shown for DbAction::Rename.
    DbConfirmWindow(AppContext& context, DbTableEntry& entry, DbAction action, int helpTopic,
                    const QString& newName = QString(), QWidget* parent = nullptr);

    // What the confirmation did, once it has closed.
    DbOutcome outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString nameActedOn(const QString& newName);
    void confirm();

    AppContext& m_context;
    DbTableEntry& m_entry;
    const DbAction m_action;
    const int m_helpTopic;
    QString m_name; // the name shown, which the action acts on
    DbOutcome m_outcome;

    QLabel* m_title = nullptr;
    QPushButton* m_cmdOK = nullptr;
};
