// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry of a properties dialog together with its table, as the shared database windows
// (DbMessageWindow, DbConfirmWindow) see it: the texts of the table's windows, the entry's name,
// the stored spelling of a name, the entry shown read-only, and the table routines each action
// calls. Which routine an action calls is decided here, once for both tables; the chemical and
// the plant table each give the routines.

#include "core/QResult.h"
#include "shell/DbDialogs.h"

#include <QString>

#include <optional>

class QWidget;
struct AppContext;

class DbTableEntry {
public:
    virtual ~DbTableEntry() = default;

    const DbWindowTexts& texts() const { return m_texts; }
    // The entry's name as the properties dialog shows it.
    QString name() const { return m_name; }

    // The stored spelling of name: the name of the first row that equals it in lower case, or
    // an empty text when no row does. Nothing after a failed read, which has been reported over
    // parent.
    virtual std::optional<QString> storedName(const QString& name, QWidget* parent) const = 0;

    // The entry's values, read-only and as the dialog shows them, under shownName.
    virtual QWidget* makeView(const QString& shownName, QWidget* parent) const = 0;

    // Takes what the confirmation showed (the entry under shownName) into the table's working
    // record and carries action out; sets outcome's refreshList and clearEntry. False after a
    // failure or refusal has been reported over parent.
    bool carryOut(DbAction action, const QString& shownName, DbOutcome& outcome, QWidget* parent);

protected:
    DbTableEntry(AppContext& context, const DbWindowTexts& texts, QString name);
    DbTableEntry(const DbTableEntry&) = delete;
    DbTableEntry& operator=(const DbTableEntry&) = delete;

    // Puts the entry under shownName into the working record.
    virtual void takeShown(const QString& shownName) = 0;
    // False, after saying why over parent, for an action the table refuses on the row of name.
    virtual bool allows(DbAction action, const QString& name, QWidget* parent) const;
    // The table routines, on the working record.
    virtual QResult<> addRow() = 0;
    virtual QResult<> changeRow() = 0;
    virtual QResult<> deleteRow(const QString& name, DbOutcome& outcome) = 0;
    // Shows the stored row again in place of the entry, once the user has agreed to lose the
    // changes; false after a reported failure.
    virtual bool returnToStored(DbOutcome& outcome, QWidget* parent) = 0;
    // The entry is not stored and leaves the dialog.
    virtual void leaveSimulation(DbOutcome& outcome);

    AppContext& m_context;

private:
    const DbWindowTexts& m_texts;
    const QString m_name;
};
