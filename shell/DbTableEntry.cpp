// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DbTableEntry.h"

#include "core/NameRules.h"
#include "shell/AppContext.h"

DbTableEntry::DbTableEntry(AppContext& context, const DbWindowTexts& texts, QString name)
    : m_context(context), m_texts(texts), m_name(std::move(name))
{
}

bool DbTableEntry::allows(DbAction, const QString&, QWidget*) const
{
    return true;
}

void DbTableEntry::leaveSimulation(DbOutcome&) {}

bool DbTableEntry::carryOut(DbAction action, const QString& shownName, DbOutcome& outcome,
                            QWidget* parent)
{
    // A new row takes the name in its stored form; Change and Delete act on the row of exactly
    // the name shown, so a stored name is found as it is stored.
    const bool newRow = action == DbAction::Add || action == DbAction::Rename;
    const QString name = newRow ? NameRules::Tidy(shownName) : shownName;
    takeShown(name);
    if (!allows(action, name, parent))
        return false;
    MessageService& messages = m_context.messages;
    switch (action) {
    case DbAction::Add:
    case DbAction::Rename:
        return messages.reportFailure(addRow(), parent);
    case DbAction::Change:
        // Acts on the row of exactly the name shown; a table reports a name it does not hold, so
        // nothing is ever reported as done when no row was changed.
        return messages.reportFailure(changeRow(), parent);
    case DbAction::DeleteFromDatabase:
        return messages.reportFailure(deleteRow(name, outcome), parent);
    case DbAction::ReturnOriginal:
        return returnToStored(outcome, parent);
    case DbAction::DeleteFromSimulation:
        leaveSimulation(outcome);
        return true;
    }
    return true;
}
