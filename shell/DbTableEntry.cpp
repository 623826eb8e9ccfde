// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTableEntry.h"

#include "AppContext.h"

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
    takeShown(shownName);
    if (!allows(action, shownName, parent))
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
        return messages.reportFailure(deleteRow(shownName, outcome), parent);
    case DbAction::ReturnOriginal:
        return returnToStored(outcome, parent);
    case DbAction::DeleteFromSimulation:
        leaveSimulation(outcome);
        return true;
    }
    return true;
}
