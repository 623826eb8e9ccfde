// SPDX-License-Identifier: GPL-3.0-or-later
// Every write of the model database: one transaction that takes the write lock first, checks the
// file's pages and rolls back on any failure; its rehearsal for a dry run; and the single
// changes built on it.
#include "store/ModelDatabase.h"

#include "store/DbSchema.h"
#include "store/ModelDatabaseSql.h"

#include <QDir>

#include <algorithm>

using namespace ModelDatabaseSql;

QResult<> ModelDatabase::transaction(const Work& work)
{
    if (!isOpen())
        return notOpen();
    if (m_readOnly) {
        m_lastFailure = Failure::Write;
        if (m_version > DbSchema::SchemaVersion)
            return QFailure(
                QStringLiteral("The database file \"%1\" was made by a newer version of Fendra "
                               "(database version %2), so it is open for reading only and "
                               "nothing was changed.")
                    .arg(QDir::toNativeSeparators(m_path))
                    .arg(m_version));
        return QFailure(QStringLiteral("The database file \"%1\" is open for reading "
                                       "only, so nothing was changed.")
                            .arg(QDir::toNativeSeparators(m_path)));
    }
    QResult<> status;
    do {
        status = transactionOnce(work);
    } while (retry(status));
    return status;
}

QResult<> ModelDatabase::rehearsal(const Work& work)
{
    const Work rehearsed = [&work](bool& keep) {
        const QResult<> status = work(keep);
        keep = false;
        return status;
    };
    if (!isOpen())
        return notOpen();
    // A file of an older layout that was not upgraded is rehearsed on private copies of the
    // current layout, as a file open for reading only is: the check sees what an upgraded file
    // would store.
    if (!m_readOnly && m_layout >= DbSchema::SchemaVersion)
        return transaction(rehearsed);
    QResult<> status;
    do {
        status = rehearsalOnReadOnly(rehearsed);
    } while (retry(status));
    return status;
}

// The two tables are copied, row numbers and all, into private tables of this connection inside
// one read transaction; work changes the copies, and the rollback drops them with their changes.
QResult<> ModelDatabase::rehearsalOnReadOnly(const Work& work)
{
    QSqlDatabase db = connection();
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN")))
        return readFailure(control.lastError());
    QResult<> status;
    const auto run = [&](const QString& sql) {
        if (status.ok() && !control.exec(sql))
            status = readFailure(control.lastError());
    };
    // Read first, so that the copies are taken from one state of the file.
    run(QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
    control.finish();
    const QStringList creates = tableStatements(true);
    // The copies have the current layout; the file's own columns are copied into them.
    const int version = std::min(m_version, DbSchema::SchemaVersion);
    const QList<std::pair<const char*, QStringList>> tables = {
        {DbSchema::ChemicalsTable, columnsAtVersion(DbSchema::ChemicalsTable, version)},
        {DbSchema::SystemsTable, columnsAtVersion(DbSchema::SystemsTable, version)}};
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString table = DbSchema::quoted(tables[i].first);
        const QString columns = DbSchema::columnNames(tables[i].second);
        run(creates[i]);
        run(QStringLiteral("INSERT INTO temp.%1 (rowid, %2) SELECT rowid, %2 FROM main.%1")
                .arg(table, columns));
        run(QStringLiteral("CREATE INDEX temp.%1 ON %2 (%3)")
                .arg(DbSchema::quoted(QString::fromLatin1(tables[i].first) +
                                      QLatin1String(" by folded name")),
                     table, QLatin1String(DbSchema::FoldedNameKey)));
    }
    bool keep = false;
    const int layout = m_layout;
    m_layout = DbSchema::SchemaVersion;
    if (status.ok())
        status = work(keep);
    m_layout = layout;
    control.exec(QStringLiteral("ROLLBACK"));
    for (const auto& table : tables)
        control.exec(
            QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(DbSchema::quoted(table.first)));
    return status;
}

QResult<> ModelDatabase::transactionOnce(const Work& work)
{
    QSqlDatabase db = connection();
    QSqlQuery control(db);
    // The write lock first: a second writer waits here (or is told the file is busy) before it
    // has read anything it would check.
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return writeFailure(control.lastError());
    QResult<> status;
    // A damaged file is never written to: a write could spread the damage to pages that are
    // still whole. The quick check reads every page once under the write lock.
    if (!control.exec(QStringLiteral("PRAGMA quick_check(1)")))
        status = writeFailure(control.lastError());
    else if (!control.next())
        status =
            control.lastError().isValid()
                ? writeFailure(control.lastError())
                : damaged(QStringLiteral("its pages cannot be checked, so nothing was changed"));
    else if (control.value(0).toString() != QLatin1String("ok"))
        status = damaged(QStringLiteral("the check of its pages found \"%1\", so nothing was "
                                        "changed")
                             .arg(control.value(0)
                                      .toString()
                                      .remove(QStringLiteral("*** in database main ***"))
                                      .simplified()));
    control.finish();
    // The look-up indexes are made with the first change of a file that lacks them (one made
    // elsewhere); reading never adds them.
    for (const QString& statement : indexStatements()) {
        if (status.ok() && !control.exec(statement))
            status = writeFailure(control.lastError());
    }
    bool keep = true;
    // Memory that cannot be had while the work runs ends the program's step, never with the
    // change half made: the transaction is rolled back before the failure goes on.
    if (status.ok()) {
        try {
            status = work(keep);
        } catch (...) {
            control.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }
    // A file made elsewhere may already hold two names that differ only in letter case; its
    // unique index cannot be made then. The file stays in use, guarded by the program's own
    // check, and the index is tried again after each change, so the change that makes the names
    // differ also makes the index.
    for (const QString& statement : uniqueIndexStatements()) {
        if (status.ok() && keep && !control.exec(statement) && !isConstraint(control.lastError()))
            status = writeFailure(control.lastError());
    }
    if (status.ok() && keep && !control.exec(QStringLiteral("COMMIT")))
        status = writeFailure(control.lastError());
    if (!status.ok() || !keep)
        control.exec(QStringLiteral("ROLLBACK"));
    return status;
}

QResult<> ModelDatabase::deleteNamed(const char* table, const QStringList& names,
                                     const std::function<QString(const QString&)>& notStored)
{
    return transaction([&](bool&) -> QResult<> {
        QSqlQuery q = prepare(DbSchema::deleteStatement(table));
        for (const QString& name : names) {
            q.bindValue(0, name);
            if (!q.exec())
                return writeFailure(q.lastError());
            if (q.numRowsAffected() < 1)
                return QFailure(notStored(name));
        }
        return QResult<>();
    });
}

QResult<> ModelDatabase::deleteRows(const char* table, const QList<StoredRow>& rows,
                                    const std::function<QString(const QString&)>& notStored)
{
    return transaction([&](bool&) -> QResult<> {
        QSqlQuery q = prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND \"Name\" = ?")
                                  .arg(DbSchema::quoted(table)));
        for (const StoredRow& row : rows) {
            q.bindValue(0, row.rowid);
            q.bindValue(1, row.name);
            if (!q.exec())
                return writeFailure(q.lastError());
            if (q.numRowsAffected() < 1)
                return QFailure(notStored(row.name));
        }
        return QResult<>();
    });
}

QResult<> ModelDatabase::change(const QString& sql, const std::function<void(QSqlQuery&)>& bind,
                                const QString& notFound)
{
    return transaction([&](bool&) -> QResult<> {
        QSqlQuery q = prepare(sql);
        bind(q);
        if (!q.exec())
            return writeFailure(q.lastError());
        if (!notFound.isEmpty() && q.numRowsAffected() < 1)
            return QFailure(notFound);
        return QResult<>();
    });
}
