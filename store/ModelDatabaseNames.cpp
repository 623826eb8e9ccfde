// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the model database's tables: their look-up indexes (exact, folded and unique), the
// look-up of one name or of many against the stored names, and adding a row under a name that may
// be stored.
#include "store/ModelDatabase.h"

#include "core/NameRules.h"
#include "store/DbSchema.h"
#include "store/ModelDatabaseSql.h"

#include <algorithm>

using namespace ModelDatabaseSql;

namespace ModelDatabaseSql {

// One index for exact names and one for names in lower case, per table. They live beside the
// tables and do not change the columns a user sees.
QStringList indexStatements()
{
    QStringList statements;
    for (const char* table : {DbSchema::ChemicalsTable, DbSchema::SystemsTable}) {
        const QString t = QString::fromLatin1(table);
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (\"Name\")")
                          .arg(DbSchema::quoted(t + QLatin1String(" by name")),
                               DbSchema::quoted(t));
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                          .arg(DbSchema::quoted(t + QLatin1String(" by folded name")),
                               DbSchema::quoted(t), QLatin1String(DbSchema::FoldedNameKey));
    }
    return statements;
}

// One unique index per table on the names the database can fold exactly: a name of printable
// ASCII only, in lower case (SQLite's lower() folds ASCII letters only). Two writers at once can
// then never both store a name that differs only in letter case; names in other alphabets are
// left to the program's own check of the folded name, made under the write lock.
QStringList uniqueIndexStatements()
{
    QStringList statements;
    for (const char* table : {DbSchema::ChemicalsTable, DbSchema::SystemsTable}) {
        const QString t = QString::fromLatin1(table);
        statements << QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (lower(\"Name\")) "
                                     "WHERE \"Name\" NOT GLOB '*[^ -~]*'")
                          .arg(DbSchema::quoted(t + QLatin1String(" by unique name")),
                               DbSchema::quoted(t));
    }
    return statements;
}

} // namespace ModelDatabaseSql

namespace {

// Meets one candidate of a name's match, candidates in rowid order: the first row that is the
// same name, the first that reads like it. Returns true when both are found.
bool meet(ModelDatabase::NameMatch& match, qint64 rowid, const QString& stored, const QString& key,
          const QString& lookAlike)
{
    if (!match.sameRow && NameRules::Key(stored) == key)
        match.sameRow = rowid;
    else if (match.readsLike.isEmpty() && NameRules::LookAlikeKey(stored) == lookAlike)
        match.readsLike = stored;
    return match.sameRow && !match.readsLike.isEmpty();
}

} // namespace

QResult<std::optional<qint64>> ModelDatabase::findRow(const char* table, const QString& name)
{
    if (!isOpen())
        return notOpen();
    QSqlQuery q =
        prepare(QStringLiteral("SELECT rowid FROM %1 WHERE \"Name\" = ? ORDER BY rowid LIMIT 1")
                    .arg(DbSchema::quoted(table)));
    q.addBindValue(name);
    QResult<> status;
    std::optional<qint64> row;
    if (execute(q, status) && nextRow(q, status))
        row = q.value(0).toLongLong();
    return WithStatus(status, row);
}

QString ModelDatabase::repeatedNameSentence(const char* table, const QString& name, int count)
{
    const QString word = QLatin1String(table) == QLatin1String(DbSchema::ChemicalsTable)
                             ? QStringLiteral("chemical")
                             : QStringLiteral("treatment plant");
    return QStringLiteral("The name \"%1\" is stored %2 times in the %3 table (a file made by an "
                          "older version or by another program). A row is found by its name, "
                          "the first of them in table order, so the others cannot be shown or "
                          "changed by it; the Database window's Delete removes the selected rows "
                          "themselves, so the rows not wanted can be deleted there.")
        .arg(NameRules::Shown(name))
        .arg(count)
        .arg(word);
}

QResult<std::optional<qint64>> ModelDatabase::findRowFolded(const char* table, const QString& name)
{
    const auto match = matchName(table, name);
    if (!match)
        return match.error();
    return match->sameRow;
}

QResult<ModelDatabase::NameMatch> ModelDatabase::matchName(const char* table, const QString& name)
{
    if (!isOpen())
        return notOpen();
    // The folded-name index holds lower("Name") for names of printable ASCII letters and "*" for
    // every other name. A stored ASCII name can only be the same name as name, or read like it,
    // when its lower case equals name's key or look-alike key; every other stored name is among
    // the "*" rows. Those few candidates are then compared with the program's own keys.
    const QString key = NameRules::Key(name);
    const QString lookAlike = NameRules::LookAlikeKey(name);
    QSqlQuery q = prepare(
        QStringLiteral("SELECT rowid, \"Name\" FROM %1 WHERE %2 IN (?, ?, '*') ORDER BY rowid")
            .arg(DbSchema::quoted(table), QLatin1String(DbSchema::FoldedNameKey)));
    q.bindValue(0, key);
    q.bindValue(1, lookAlike);
    QResult<> status;
    NameMatch match;
    if (execute(q, status)) {
        while (nextRow(q, status)) {
            if (!checkStoredName(q.value(1), table, status) ||
                meet(match, q.value(0).toLongLong(), q.value(1).toString(), key, lookAlike))
                break;
        }
    }
    q.finish();
    return WithStatus(status, std::move(match));
}

QResult<ModelDatabase::StoredNames> ModelDatabase::storedNames(const char* table)
{
    if (!isOpen())
        return notOpen();
    QSqlQuery q =
        prepare(QStringLiteral("SELECT rowid, \"Name\", %2 FROM %1 ORDER BY rowid")
                    .arg(DbSchema::quoted(table), QLatin1String(DbSchema::FoldedNameKey)));
    QResult<> status;
    StoredNames names;
    if (execute(q, status)) {
        while (nextRow(q, status) && checkStoredName(q.value(1), table, status)) {
            StoredNames::Row row{q.value(0).toLongLong(), q.value(1).toString()};
            const QString folded = q.value(2).toString();
            if (folded == QLatin1String("*"))
                names.m_others.append(std::move(row));
            else
                names.m_byFoldedKey[folded].append(std::move(row));
        }
    }
    q.finish();
    return WithStatus(status, std::move(names));
}

ModelDatabase::NameMatch ModelDatabase::StoredNames::match(const QString& name) const
{
    const QString key = NameRules::Key(name);
    const QString lookAlike = NameRules::LookAlikeKey(name);
    // The candidates matchName's look-up finds: rows whose folded key is the name's key or
    // look-alike key, and every "*" row, in rowid order.
    QList<const Row*> candidates;
    const auto add = [&](const QString& folded) {
        if (const auto rows = m_byFoldedKey.constFind(folded); rows != m_byFoldedKey.cend()) {
            for (const Row& row : *rows)
                candidates.append(&row);
        }
    };
    add(key);
    if (lookAlike != key)
        add(lookAlike);
    for (const Row& row : m_others)
        candidates.append(&row);
    std::sort(candidates.begin(), candidates.end(),
              [](const Row* a, const Row* b) { return a->rowid < b->rowid; });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    NameMatch found;
    for (const Row* row : candidates) {
        if (meet(found, row->rowid, row->name, key, lookAlike))
            break;
    }
    return found;
}

QResult<> ModelDatabase::insertNamed(const char* table, const QString& name, const QString& sql,
                                     const std::function<void(QSqlQuery&)>& bind)
{
    if (const QResult<> allowed = NameRules::Check(name); !allowed)
        return allowed;
    if (name != NameRules::Tidy(name))
        return QFailure(
            QStringLiteral("The name \"%1\" has white space at an end or in a run, or characters "
                           "that show as nothing; it is stored as \"%2\".")
                .arg(NameRules::Shown(name), NameRules::Shown(NameRules::Tidy(name))));
    const QString word = QLatin1String(table) == QLatin1String(DbSchema::ChemicalsTable)
                             ? QStringLiteral("chemical")
                             : QStringLiteral("plant");
    return transaction([&](bool&) -> QResult<> {
        const auto match = matchName(table, name);
        if (!match)
            return match.error();
        if (match.value().sameRow)
            return QFailure(
                QStringLiteral("A %1 named \"%2\" is already stored (names that differ only in "
                               "letter case, spacing, character width or invisible characters are "
                               "the same name), so nothing was added.")
                    .arg(word, NameRules::Shown(name)));
        if (!match.value().readsLike.isEmpty())
            return QFailure(NameRules::ReadsLikeSentence(name, match.value().readsLike));
        QSqlQuery q = prepare(sql);
        bind(q);
        if (!q.exec())
            return writeFailure(q.lastError());
        return QResult<>();
    });
}

QResult<QStringList> ModelDatabase::names(const char* table)
{
    if (!isOpen())
        return notOpen();
    QSqlQuery q = prepare(
        QStringLiteral("SELECT \"Name\" FROM %1 ORDER BY rowid").arg(DbSchema::quoted(table)));
    QResult<> status;
    QStringList list;
    if (execute(q, status)) {
        while (nextRow(q, status) && checkStoredName(q.value(0), table, status))
            list.append(q.value(0).toString());
    }
    return WithStatus(status, std::move(list)); // never a short list
}
