#pragma once
// The entry of a properties dialog together with its table, as the shared database windows
// (DbMessageWindow, DbConfirmWindow) see it: the texts of the table's windows, the entry's name,
// the stored spelling of a name, the entry shown read-only, and the actions carried out on the
// table. The chemical and the plant table each implement it.

#include "DbDialogs.h"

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

    // Stores what the confirmation showed (the entry under shownName) in the working record and
    // carries action out on the table; sets outcome's refreshList and clearEntry. False after a
    // failure or refusal has been reported over parent.
    virtual bool carryOut(DbAction action, const QString& shownName, DbOutcome& outcome,
                          QWidget* parent) = 0;

protected:
    DbTableEntry(AppContext& context, const DbWindowTexts& texts, QString name)
        : m_context(context), m_texts(texts), m_name(std::move(name))
    {
    }
    DbTableEntry(const DbTableEntry&) = delete;
    DbTableEntry& operator=(const DbTableEntry&) = delete;

    AppContext& m_context;

private:
    const DbWindowTexts& m_texts;
    const QString m_name;
};
