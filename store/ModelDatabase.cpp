// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ModelDatabase.h"

#include "core/AppFolders.h"
#include "core/NameRules.h"
#include "core/modFileWriter.h"
#include "store/DbSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>

namespace {

const QByteArray SqliteHeader("SQLite format 3\0", 16);

// Columns of "Chemicals": the inputs, then the descriptive texts.
QList<std::pair<QString, QString>> chemicalsColumns()
{
    QList<std::pair<QString, QString>> columns;
    for (const auto& c : DbSchema::ChemicalColumns)
        columns.append({QString::fromLatin1(c.column), QString::fromLatin1(c.sqlType())});
    for (const auto& c : DbSchema::ChemicalTextColumns)
        columns.append({QString::fromLatin1(c.column), QStringLiteral("TEXT")});
    return columns;
}

// Columns of "Systems": the plant columns, the twelve columns of tanks 0, 1 and 2, then the
// descriptive texts.
QList<std::pair<QString, QString>> systemsColumns()
{
    QList<std::pair<QString, QString>> columns;
    for (const auto& c : DbSchema::SystemColumns)
        columns.append({QString::fromLatin1(c.column), QString::fromLatin1(c.sqlType())});
    for (int tank = 0; tank < DbSchema::StoredTanks; ++tank)
        for (int i = 0; i < int(DbSchema::TankColumnPrefixes.size()); ++i)
            columns.append({DbSchema::tankColumn(i, tank),
                            QString::fromLatin1(DbSchema::TankColumnPrefixes[i].sqlType())});
    for (const auto& c : DbSchema::SystemTextColumns)
        columns.append({QString::fromLatin1(c.column), QStringLiteral("TEXT")});
    return columns;
}

// The columns of a table that a file of the given layout version has, in file order.
QStringList columnsAtVersion(const char* table, int version)
{
    const bool chemicals = QLatin1String(table) == QLatin1String(DbSchema::ChemicalsTable);
    const auto all = chemicals ? chemicalsColumns() : systemsColumns();
    const qsizetype texts = chemicals ? qsizetype(DbSchema::ChemicalTextColumns.size())
                                      : qsizetype(DbSchema::SystemTextColumns.size());
    const qsizetype count =
        version >= DbSchema::TextColumnsVersion ? all.size() : all.size() - texts;
    QStringList names;
    for (qsizetype i = 0; i < count; ++i)
        names << all[i].first;
    return names;
}

QString columnDefinitions(const QList<std::pair<QString, QString>>& columns)
{
    QStringList parts;
    for (const auto& [name, type] : columns)
        parts << DbSchema::quoted(name) + QLatin1Char(' ') + type;
    return parts.join(QLatin1String(", "));
}

// The statements that make the two tables; temporary makes them as private tables of one
// connection, which hide the file's own until they are dropped.
QStringList tableStatements(bool temporary = false)
{
    const QString create = temporary ? QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                                     : QStringLiteral("CREATE TABLE %1 (%2)");
    return {QString(create).arg(DbSchema::quoted(DbSchema::ChemicalsTable),
                                columnDefinitions(chemicalsColumns())),
            QString(create).arg(DbSchema::quoted(DbSchema::SystemsTable),
                                columnDefinitions(systemsColumns()))};
}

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

QString reason(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown error");
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// SQLITE_BUSY and SQLITE_LOCKED, with their extended codes: another connection holds a lock.
bool isBusy(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && ((code & 0xFF) == 5 || (code & 0xFF) == 6);
}

// SQLITE_CONSTRAINT, with its extended codes: a row breaks a unique index.
bool isConstraint(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && (code & 0xFF) == 19;
}

// SQLITE_CORRUPT and SQLITE_NOTADB, with their extended codes: a page of the file is damaged.
bool isDamage(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && ((code & 0xFF) == 11 || (code & 0xFF) == 26);
}

// SQLITE_READONLY_ROLLBACK: a connection for reading only found the journal of a change that was
// interrupted (a hot journal) and may not roll it back. Where only the primary code is given
// (SQLITE_READONLY), the journal beside the file the database's name leads to tells.
bool isInterruptedChange(const QSqlError& error, const QString& path)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    if (!number)
        return false;
    if (code == (8 | (3 << 8)))
        return true;
    const QString file = QFileInfo(path).canonicalFilePath();
    return code == 8 && !file.isEmpty() && QFileInfo(file + QLatin1String("-journal")).size() > 0;
}

// Every connection checks each cell's size against its page as it reads, so a page whose cells
// point outside it is reported as damage instead of being read as empty values.
void checkCellsOnRead(QSqlDatabase& db)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cell_size_check = ON"));
}

} // namespace

ModelDatabase::ModelDatabase()
    : m_connectionName(QStringLiteral("fendra-model-database-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
}

ModelDatabase::~ModelDatabase()
{
    close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void ModelDatabase::close()
{
    QSqlDatabase db = connection();
    if (db.isOpen())
        db.close();
}

QSqlDatabase ModelDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool ModelDatabase::isOpen() const
{
    return connection().isOpen();
}

QString ModelDatabase::defaultPath(const QString& appDir)
{
    return QDir(appDir).filePath(QStringLiteral("DataFiles/dbFendra.mdb"));
}

DbStatus ModelDatabase::open(const QString& path, bool* created, bool upgrade)
{
    close();
    m_notice.clear();
    m_path = path;
    m_readOnly = false;
    m_version = 0;
    m_textColumns = false;
    if (created)
        *created = false;
    const QString shown = QDir::toNativeSeparators(path);
    QSqlDatabase db = connection();
    if (!db.isValid())
        return {false, QStringLiteral("The database file \"%1\" cannot be opened: the SQLite "
                                      "driver is not available.")
                           .arg(shown)};

    const QFileInfo info(path);
    if (!info.exists()) {
        const QString folder = info.absolutePath();
        if (!QDir().mkpath(folder))
            return {false, QStringLiteral("The database file \"%1\" could not be created: the "
                                          "folder \"%2\" cannot be made.")
                               .arg(shown, QDir::toNativeSeparators(folder))};
        db.setConnectOptions();
        db.setDatabaseName(path);
        DbStatus status;
        if (!db.open()) {
            status = {false, QStringLiteral("The database file \"%1\" could not be created: %2.")
                                 .arg(shown, reason(db.lastError()))};
        } else {
            checkCellsOnRead(db);
            status = createTables(db);
        }
        if (!status.ok) {
            close();
            QFile::remove(path);
            return status;
        }
        m_version = DbSchema::SchemaVersion;
        m_textColumns = true;
        if (created)
            *created = true;
        return {};
    }
    DbStatus status = openExisting(path, false);
    if (!status.ok)
        return status;
    if (m_version > DbSchema::SchemaVersion) {
        // A newer program's file: its layout may hold rules this program does not know, so
        // nothing is ever written to it.
        const QString notice = m_notice;
        close();
        status = openExisting(path, true);
        m_notice = notice;
        addNotice(QStringLiteral("The database file \"%1\" was made by a newer version of "
                                 "Fendra (database version %2; this version knows versions up to "
                                 "%3), so it is open for reading only and nothing will be changed "
                                 "in it.")
                      .arg(shown)
                      .arg(m_version)
                      .arg(DbSchema::SchemaVersion));
        return status;
    }
    if (m_version < DbSchema::SchemaVersion && !m_readOnly && upgrade) {
        const DbStatus upgraded = this->upgrade();
        if (!upgraded.ok && !upgraded.busy) {
            // The file stays as it was and is read as it is.
            const QString notice = m_notice;
            close();
            status = openExisting(path, true);
            m_notice = notice;
            addNotice(upgraded.message + QStringLiteral(" It is open for reading only, as it is."));
            return status;
        }
        return upgraded;
    }
    return status;
}

void ModelDatabase::addNotice(const QString& sentence)
{
    if (!m_notice.isEmpty())
        m_notice += QLatin1Char(' ');
    m_notice += sentence;
}

DbStatus ModelDatabase::readVersion(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        if (isBusy(q.lastError()))
            return busyFailure();
        return {false, QStringLiteral("The file \"%1\" is not a model database: it cannot be "
                                      "read (%2).")
                           .arg(QDir::toNativeSeparators(m_path), reason(q.lastError()))};
    }
    // A file without a version is of the first layout.
    m_version = std::max(1, q.value(0).toInt());
    m_textColumns = m_version >= DbSchema::TextColumnsVersion;
    return {};
}

DbStatus ModelDatabase::upgrade()
{
    if (!isOpen())
        return notOpen();
    if (m_version >= DbSchema::SchemaVersion)
        return {};
    const int from = m_version;
    const QString shown = QDir::toNativeSeparators(m_path);
    QString backup = m_path + QStringLiteral(".bak-v%1").arg(from);
    for (int n = 2; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n)
        backup = m_path + QStringLiteral(".bak-v%1-%2").arg(from).arg(n);
    // The copy is read through a second handle on the file, inside the write transaction, so it
    // is the file as committed with no writer between. That handle is closed only after the
    // transaction has ended: closing a handle drops the locks the process holds on the file.
    QFile original(m_path);
    bool copied = false;
    const DbStatus status = transaction([&](bool& keep) {
        QSqlDatabase db = connection();
        // Another program may have upgraded the file since it was opened.
        if (const DbStatus read = readVersion(db); !read.ok)
            return read;
        if (m_version >= DbSchema::SchemaVersion) {
            keep = false;
            return DbStatus::success();
        }
        if (!original.isOpen() && !original.open(QIODevice::ReadOnly))
            return DbStatus::failure(QStringLiteral("The database file \"%1\" was not upgraded "
                                                    "to version %2: it cannot be read for its "
                                                    "copy (%3).")
                                         .arg(shown)
                                         .arg(DbSchema::SchemaVersion)
                                         .arg(original.errorString()));
        original.seek(0);
        const QByteArray bytes = original.readAll();
        const modFileWriter::WriteResult written = modFileWriter::WriteFile(backup, bytes);
        if (!written.ok)
            return DbStatus::failure(
                QStringLiteral("The database file \"%1\" was not upgraded to version %2: its "
                               "copy \"%3\" could not be written (%4).")
                    .arg(shown)
                    .arg(DbSchema::SchemaVersion)
                    .arg(QDir::toNativeSeparators(backup), written.message));
        copied = true;
        QSqlQuery q(db);
        for (const char* table : {DbSchema::ChemicalsTable, DbSchema::SystemsTable}) {
            if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(DbSchema::quoted(table))))
                return writeFailure(q.lastError());
            QSet<QString> present;
            while (q.next())
                present.insert(q.value(1).toString());
            q.finish();
            const QStringList wanted = columnsAtVersion(table, DbSchema::SchemaVersion);
            for (const QString& column : wanted) {
                if (present.contains(column))
                    continue;
                if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                                .arg(DbSchema::quoted(table), DbSchema::quoted(column))))
                    return writeFailure(q.lastError());
            }
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(DbSchema::SchemaVersion)))
            return writeFailure(q.lastError());
        return DbStatus::success();
    });
    original.close();
    if (!status.ok) {
        // The rolled-back file is still of its old layout; a copy already written stays, as a
        // copy of that same file.
        m_version = from;
        m_textColumns = from >= DbSchema::TextColumnsVersion;
        return status;
    }
    if (!copied) {
        m_textColumns = m_version >= DbSchema::TextColumnsVersion;
        return {};
    }
    m_version = DbSchema::SchemaVersion;
    m_textColumns = true;
    addNotice(QStringLiteral("The database file \"%1\" was upgraded from version %2 to version "
                             "%3, which keeps CAS numbers, notes and the sources of the data of "
                             "chemicals and plants; every row was kept, and the file as it was is "
                             "copied to \"%4\".")
                  .arg(shown)
                  .arg(from)
                  .arg(DbSchema::SchemaVersion)
                  .arg(QDir::toNativeSeparators(backup)));
    return {};
}

DbStatus ModelDatabase::openReadOnly(const QString& path)
{
    close();
    m_notice.clear();
    m_path = path;
    m_readOnly = true;
    m_version = 0;
    m_textColumns = false;
    if (!connection().isValid())
        return {false, QStringLiteral("The database file \"%1\" cannot be opened: the SQLite "
                                      "driver is not available.")
                           .arg(QDir::toNativeSeparators(path))};
    if (!QFileInfo::exists(path))
        return {false, QStringLiteral("The database file \"%1\" does not exist.")
                           .arg(QDir::toNativeSeparators(path))};
    return openExisting(path, true);
}

// A change that was interrupted (the program killed, the disk full, a size limit) leaves its
// journal beside the file; the next connection that may write rolls it back before it reads. A
// connection for reading only may not, and every read would fail. So when the file itself may
// be written, a connection that may write is opened for that moment only, reads once (which
// rolls the change back and removes the journal) and is closed again; the database is then as
// it was before the interrupted change. Otherwise reading must wait for the next change.
DbStatus ModelDatabase::restoreInterruptedChange(QSqlDatabase& db)
{
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next())
        return {};
    const QSqlError error = probe.lastError();
    probe.finish();
    if (!isInterruptedChange(error, m_path))
        return {}; // the check of the tables reports it
    const QString shown = QDir::toNativeSeparators(m_path);
    const DbStatus waits{false, QStringLiteral("The database file \"%1\" cannot be read now: an "
                                               "earlier change was interrupted; the database will "
                                               "be restored at its next change.")
                                    .arg(shown)};
    if (!AppFolders::isWritableFile(m_path))
        return waits;
    db.close();
    db.setConnectOptions();
    DbStatus status;
    if (db.open()) {
        QSqlQuery restore(db);
        if (!restore.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !restore.next())
            status = isBusy(restore.lastError()) ? busyFailure() : waits;
        restore.finish();
        db.close();
    } else {
        status = waits;
    }
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return {false, QStringLiteral("The file \"%1\" cannot be opened (%2).")
                           .arg(shown, reason(db.lastError()))};
    checkCellsOnRead(db);
    if (status.ok)
        m_notice = QStringLiteral("The database file \"%1\": an earlier change was interrupted; it "
                                  "was undone now, so the database holds what it held before "
                                  "that change.")
                       .arg(shown);
    return status;
}

DbStatus ModelDatabase::openExisting(const QString& path, bool readOnly)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto notModelDatabase = [&](const QString& what) {
        return DbStatus{
            false, QStringLiteral("The file \"%1\" is not a model database: %2.").arg(shown, what)};
    };
    // A folder, device, FIFO or socket is named as what it is; a FIFO is never opened (that
    // would wait for a writer).
    const QString kind = modFileWriter::NonRegularKind(path);
    if (!kind.isEmpty())
        return notModelDatabase(QStringLiteral("it is %1").arg(kind));
    const QFileInfo info(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notModelDatabase(QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    const bool isSqlite = file.read(SqliteHeader.size()) == SqliteHeader;
    file.close();
    if (!isSqlite)
        return notModelDatabase(QStringLiteral("it is not an SQLite database file"));

    // A file without write permission is opened read-only, so that no write can reach it even
    // for a user who could override the permission.
    m_readOnly = readOnly || !info.isWritable() || !AppFolders::hasWritePermission(path);
    QSqlDatabase db = connection();
    db.setConnectOptions(m_readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    db.setDatabaseName(path);
    if (!db.open())
        return notModelDatabase(
            QStringLiteral("it cannot be opened (%1)").arg(reason(db.lastError())));
    checkCellsOnRead(db);
    // Every committed change is flushed to disk before the commit returns.
    if (!m_readOnly)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = FULL"));
    DbStatus status;
    do {
        status = m_readOnly ? restoreInterruptedChange(db) : DbStatus::success();
        if (status.ok)
            status = readVersion(db);
        if (status.ok)
            status = checkTables(db);
    } while (retry(status));
    if (!status.ok) {
        close();
        return status;
    }
    return {};
}

bool ModelDatabase::retry(const DbStatus& status) const
{
    return !status.ok && status.busy && m_askRetry && m_askRetry(status.message);
}

DbStatus ModelDatabase::busyFailure() const
{
    m_lastFailure = Failure::Busy;
    DbStatus status{false,
                    QStringLiteral("The database file \"%1\" is in use by another program; try "
                                   "again.")
                        .arg(QDir::toNativeSeparators(m_path))};
    status.busy = true;
    return status;
}

// Every table and column of the layout must be there; the first one missing is named.
DbStatus ModelDatabase::checkTables(QSqlDatabase& db) const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    auto check = [&](const char* table, const QStringList& wanted) -> DbStatus {
        QSqlQuery q(db);
        const auto unreadable = [&] {
            if (isBusy(q.lastError()))
                return busyFailure();
            return DbStatus{false, QStringLiteral("The file \"%1\" is not a model database: it "
                                                  "cannot be read (%2).")
                                       .arg(shown, reason(q.lastError()))};
        };
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(DbSchema::quoted(table))))
            return unreadable();
        QSet<QString> present;
        while (q.next())
            present.insert(q.value(1).toString());
        if (q.lastError().isValid())
            return unreadable();
        if (present.isEmpty())
            return {false, QStringLiteral("The file \"%1\" is not a model database: it has no "
                                          "table \"%2\".")
                               .arg(shown, QLatin1String(table))};
        for (const QString& column : wanted)
            if (!present.contains(column))
                return {false, QStringLiteral("The file \"%1\" is not a model database: its "
                                              "table \"%2\" has no column \"%3\".")
                                   .arg(shown, QLatin1String(table), column)};
        return {};
    };
    // A newer layout has at least the columns of this one.
    const int version = std::min(m_version, DbSchema::SchemaVersion);
    DbStatus status =
        check(DbSchema::ChemicalsTable, columnsAtVersion(DbSchema::ChemicalsTable, version));
    if (status.ok)
        status = check(DbSchema::SystemsTable, columnsAtVersion(DbSchema::SystemsTable, version));
    return status;
}

DbStatus ModelDatabase::createTables(QSqlDatabase& db) const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    if (!db.transaction())
        return {false, QStringLiteral("The database file \"%1\" could not be created: %2.")
                           .arg(shown, reason(db.lastError()))};
    QSqlQuery q(db);
    for (const QString& sql :
         tableStatements() + indexStatements() + uniqueIndexStatements() +
             QStringList{QStringLiteral("PRAGMA user_version = %1").arg(DbSchema::SchemaVersion)}) {
        if (!q.exec(sql)) {
            const QString why = reason(q.lastError());
            db.rollback();
            return {false, QStringLiteral("The database file \"%1\" could not be created: %2.")
                               .arg(shown, why)};
        }
    }
    if (!db.commit()) {
        const QString why = reason(db.lastError());
        db.rollback();
        return {
            false,
            QStringLiteral("The database file \"%1\" could not be created: %2.").arg(shown, why)};
    }
    return {};
}

QSqlQuery ModelDatabase::prepare(const QString& sql) const
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

DbStatus ModelDatabase::notOpen() const
{
    return {false, QStringLiteral("The model database is not open.")};
}

bool ModelDatabase::execute(QSqlQuery& q, DbStatus& status)
{
    for (;;) {
        if (q.exec())
            return true;
        status = readFailure(q.lastError());
        if (!retry(status))
            return false;
    }
}

bool ModelDatabase::nextRow(QSqlQuery& q, DbStatus& status) const
{
    if (q.next())
        return true;
    if (q.lastError().isValid())
        status = readFailure(q.lastError());
    return false;
}

DbStatus ModelDatabase::damaged(const QString& what) const
{
    m_lastFailure = Failure::Damage;
    return {false, QStringLiteral("The database file \"%1\" is damaged: %2.")
                       .arg(QDir::toNativeSeparators(m_path), what)};
}

bool ModelDatabase::checkStoredName(const QVariant& name, const char* table, DbStatus& status) const
{
    if (!name.isNull() && !name.toString().trimmed().isEmpty())
        return true;
    status =
        damaged(QStringLiteral("a row of the table \"%1\" has no name").arg(QLatin1String(table)));
    return false;
}

DbStatus ModelDatabase::readFailure(const QSqlError& error) const
{
    if (isBusy(error))
        return busyFailure();
    if (isDamage(error))
        return damaged(reason(error));
    m_lastFailure = Failure::Read;
    return {false, QStringLiteral("The database file \"%1\" could not be read: %2.")
                       .arg(QDir::toNativeSeparators(m_path), reason(error))};
}

DbStatus ModelDatabase::writeFailure(const QSqlError& error) const
{
    if (isBusy(error))
        return busyFailure();
    if (isDamage(error))
        return damaged(reason(error) + QStringLiteral(", so nothing was changed"));
    m_lastFailure = Failure::Write;
    return {false, QStringLiteral("The database file \"%1\" was not changed: %2.")
                       .arg(QDir::toNativeSeparators(m_path), reason(error))};
}

DbRead<std::optional<qint64>> ModelDatabase::findRow(const char* table, const QString& name)
{
    DbRead<std::optional<qint64>> row;
    if (!isOpen()) {
        row.status = notOpen();
        return row;
    }
    QSqlQuery q =
        prepare(QStringLiteral("SELECT rowid FROM %1 WHERE \"Name\" = ? ORDER BY rowid LIMIT 1")
                    .arg(DbSchema::quoted(table)));
    q.addBindValue(name);
    if (execute(q, row.status) && nextRow(q, row.status))
        row.value = q.value(0).toLongLong();
    return row;
}

DbRead<std::optional<qint64>> ModelDatabase::findRowFolded(const char* table, const QString& name)
{
    const auto match = matchName(table, name);
    return {match.value.sameRow, match.status};
}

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

DbRead<ModelDatabase::NameMatch> ModelDatabase::matchName(const char* table, const QString& name)
{
    DbRead<NameMatch> match;
    if (!isOpen()) {
        match.status = notOpen();
        return match;
    }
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
    if (execute(q, match.status)) {
        while (nextRow(q, match.status)) {
            if (!checkStoredName(q.value(1), table, match.status) ||
                meet(match.value, q.value(0).toLongLong(), q.value(1).toString(), key, lookAlike))
                break;
        }
    }
    q.finish();
    if (!match.status.ok)
        match.value = {};
    return match;
}

DbRead<ModelDatabase::StoredNames> ModelDatabase::storedNames(const char* table)
{
    DbRead<StoredNames> names;
    if (!isOpen()) {
        names.status = notOpen();
        return names;
    }
    QSqlQuery q =
        prepare(QStringLiteral("SELECT rowid, \"Name\", %2 FROM %1 ORDER BY rowid")
                    .arg(DbSchema::quoted(table), QLatin1String(DbSchema::FoldedNameKey)));
    if (execute(q, names.status)) {
        while (nextRow(q, names.status) && checkStoredName(q.value(1), table, names.status)) {
            StoredNames::Row row{q.value(0).toLongLong(), q.value(1).toString()};
            const QString folded = q.value(2).toString();
            if (folded == QLatin1String("*"))
                names.value.m_others.append(std::move(row));
            else
                names.value.m_byFoldedKey[folded].append(std::move(row));
        }
    }
    q.finish();
    if (!names.status.ok)
        names.value = {};
    return names;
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

DbStatus ModelDatabase::insertNamed(const char* table, const QString& name, const QString& sql,
                                    const std::function<void(QSqlQuery&)>& bind)
{
    if (QString problem = NameRules::Problem(name); !problem.isEmpty())
        return DbStatus::failure(problem);
    if (name != NameRules::Tidy(name))
        return DbStatus::failure(
            QStringLiteral("The name \"%1\" has white space at an end or in a run; it is stored as "
                           "\"%2\".")
                .arg(NameRules::Shown(name), NameRules::Shown(NameRules::Tidy(name))));
    const QString word = QLatin1String(table) == QLatin1String(DbSchema::ChemicalsTable)
                             ? QStringLiteral("chemical")
                             : QStringLiteral("plant");
    return transaction([&](bool&) {
        const auto match = matchName(table, name);
        if (!match.status.ok)
            return match.status;
        if (match.value.sameRow)
            return DbStatus::failure(
                QStringLiteral("A %1 named \"%2\" is already stored (names that differ only in "
                               "letter case, spacing or character width are the same name), so "
                               "nothing was added.")
                    .arg(word, NameRules::Shown(name)));
        if (!match.value.readsLike.isEmpty())
            return DbStatus::failure(NameRules::ReadsLikeSentence(name, match.value.readsLike));
        QSqlQuery q = prepare(sql);
        bind(q);
        if (!q.exec())
            return writeFailure(q.lastError());
        return DbStatus::success();
    });
}

DbRead<QStringList> ModelDatabase::names(const char* table)
{
    DbRead<QStringList> list;
    if (!isOpen()) {
        list.status = notOpen();
        return list;
    }
    QSqlQuery q = prepare(
        QStringLiteral("SELECT \"Name\" FROM %1 ORDER BY rowid").arg(DbSchema::quoted(table)));
    if (execute(q, list.status)) {
        while (nextRow(q, list.status) && checkStoredName(q.value(0), table, list.status))
            list.value.append(q.value(0).toString());
    }
    if (!list.status.ok)
        list.value.clear(); // never a short list
    return list;
}

DbStatus ModelDatabase::transaction(const Work& work)
{
    if (!isOpen())
        return notOpen();
    if (m_readOnly) {
        m_lastFailure = Failure::Write;
        if (m_version > DbSchema::SchemaVersion)
            return DbStatus::failure(
                QStringLiteral("The database file \"%1\" was made by a newer version of Fendra "
                               "(database version %2), so it is open for reading only and "
                               "nothing was changed.")
                    .arg(QDir::toNativeSeparators(m_path))
                    .arg(m_version));
        return DbStatus::failure(QStringLiteral("The database file \"%1\" is open for reading "
                                                "only, so nothing was changed.")
                                     .arg(QDir::toNativeSeparators(m_path)));
    }
    DbStatus status;
    do {
        status = transactionOnce(work);
    } while (retry(status));
    return status;
}

DbStatus ModelDatabase::rehearsal(const Work& work)
{
    const Work rehearsed = [&work](bool& keep) {
        const DbStatus status = work(keep);
        keep = false;
        return status;
    };
    if (!isOpen())
        return notOpen();
    // A file of the first layout that was not upgraded is rehearsed on private copies of the
    // current layout, as a file open for reading only is: the check sees what an upgraded file
    // would store.
    if (!m_readOnly && m_textColumns)
        return transaction(rehearsed);
    DbStatus status;
    do {
        status = rehearsalOnReadOnly(rehearsed);
    } while (retry(status));
    return status;
}

// The two tables are copied, row numbers and all, into private tables of this connection inside
// one read transaction; work changes the copies, and the rollback drops them with their changes.
DbStatus ModelDatabase::rehearsalOnReadOnly(const Work& work)
{
    QSqlDatabase db = connection();
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN")))
        return readFailure(control.lastError());
    DbStatus status;
    const auto run = [&](const QString& sql) {
        if (status.ok && !control.exec(sql))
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
    const bool textColumns = m_textColumns;
    m_textColumns = true;
    if (status.ok)
        status = work(keep);
    m_textColumns = textColumns;
    control.exec(QStringLiteral("ROLLBACK"));
    for (const auto& table : tables)
        control.exec(
            QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(DbSchema::quoted(table.first)));
    return status;
}

DbStatus ModelDatabase::transactionOnce(const Work& work)
{
    QSqlDatabase db = connection();
    QSqlQuery control(db);
    // The write lock first: a second writer waits here (or is told the file is busy) before it
    // has read anything it would check.
    if (!control.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return writeFailure(control.lastError());
    DbStatus status;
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
        if (status.ok && !control.exec(statement))
            status = writeFailure(control.lastError());
    }
    bool keep = true;
    if (status.ok)
        status = work(keep);
    // A file made elsewhere may already hold two names that differ only in letter case; its
    // unique index cannot be made then. The file stays in use, guarded by the program's own
    // check, and the index is tried again after each change, so the change that makes the names
    // differ also makes the index.
    for (const QString& statement : uniqueIndexStatements()) {
        if (status.ok && keep && !control.exec(statement) && !isConstraint(control.lastError()))
            status = writeFailure(control.lastError());
    }
    if (status.ok && keep && !control.exec(QStringLiteral("COMMIT")))
        status = writeFailure(control.lastError());
    if (!status.ok || !keep)
        control.exec(QStringLiteral("ROLLBACK"));
    return status;
}

DbStatus ModelDatabase::deleteNamed(const char* table, const QStringList& names,
                                    const std::function<QString(const QString&)>& notStored)
{
    return transaction([&](bool&) {
        QSqlQuery q = prepare(DbSchema::deleteStatement(table));
        for (const QString& name : names) {
            q.bindValue(0, name);
            if (!q.exec())
                return writeFailure(q.lastError());
            if (q.numRowsAffected() < 1)
                return DbStatus::failure(notStored(name));
        }
        return DbStatus::success();
    });
}

DbStatus ModelDatabase::change(const QString& sql, const std::function<void(QSqlQuery&)>& bind,
                               const QString& notFound)
{
    return transaction([&](bool&) {
        QSqlQuery q = prepare(sql);
        bind(q);
        if (!q.exec())
            return writeFailure(q.lastError());
        if (!notFound.isEmpty() && q.numRowsAffected() < 1)
            return DbStatus::failure(notFound);
        return DbStatus::success();
    });
}
