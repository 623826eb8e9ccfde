// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the model database: the columns of each version, making the tables of a new
// file, checking those of an existing one, reading its version and upgrading an older file.
#include "store/ModelDatabase.h"

#include "core/modFileWriter.h"
#include "store/DbSchema.h"
#include "store/ModelDatabaseSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace ModelDatabaseSql;

namespace {

// A column of a table: its name, its SQL type and the layout version that brought it.
struct TableColumn {
    QString name;
    QString type;
    int version = 1;
};

// Columns of "Chemicals" in file order, each version's after the earlier ones' (an upgrade adds
// them at the end): the inputs, the descriptive texts of version 2, then the optional inputs
// and their sources.
QList<TableColumn> chemicalsColumns()
{
    QList<TableColumn> columns;
    for (const auto& c : DbSchema::ChemicalColumns)
        columns.append({QString::fromLatin1(c.column), QString::fromLatin1(c.sqlType())});
    for (const int version : {DbSchema::TextColumnsVersion, DbSchema::OptionalColumnsVersion}) {
        for (const auto& c : DbSchema::ChemicalOptionalColumns)
            if (c.version == version)
                columns.append(
                    {QString::fromLatin1(c.column), QString::fromLatin1(c.sqlType()), version});
        for (const auto& c : DbSchema::ChemicalTextColumns)
            if (c.version == version)
                columns.append({QString::fromLatin1(c.column), QStringLiteral("TEXT"), version});
    }
    return columns;
}

// Columns of "Systems": the plant columns, the twelve columns of tanks 0, 1 and 2, the
// descriptive texts of version 2, then the optional conditions.
QList<TableColumn> systemsColumns()
{
    QList<TableColumn> columns;
    for (const auto& c : DbSchema::SystemColumns)
        columns.append({QString::fromLatin1(c.column), QString::fromLatin1(c.sqlType())});
    for (int tank = 0; tank < DbSchema::StoredTanks; ++tank)
        for (int i = 0; i < int(DbSchema::TankColumnPrefixes.size()); ++i)
            columns.append({DbSchema::tankColumn(i, tank),
                            QString::fromLatin1(DbSchema::TankColumnPrefixes[i].sqlType())});
    for (const auto& c : DbSchema::SystemTextColumns)
        columns.append({QString::fromLatin1(c.column), QStringLiteral("TEXT"), c.version});
    for (const auto& c : DbSchema::SystemOptionalColumns)
        columns.append(
            {QString::fromLatin1(c.column), QString::fromLatin1(c.sqlType()), c.version});
    return columns;
}

QList<TableColumn> tableColumns(const char* table)
{
    return QLatin1String(table) == QLatin1String(DbSchema::ChemicalsTable) ? chemicalsColumns()
                                                                           : systemsColumns();
}

QString columnDefinitions(const QList<TableColumn>& columns)
{
    QStringList parts;
    for (const TableColumn& c : columns)
        parts << DbSchema::quoted(c.name) + QLatin1Char(' ') + c.type;
    return parts.join(QLatin1String(", "));
}

} // namespace

namespace ModelDatabaseSql {

QStringList columnsAtVersion(const char* table, int version)
{
    QStringList names;
    for (const TableColumn& c : tableColumns(table))
        if (c.version <= version)
            names << c.name;
    return names;
}

QStringList tableStatements(bool temporary)
{
    const QString create = temporary ? QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                                     : QStringLiteral("CREATE TABLE %1 (%2)");
    return {QString(create).arg(DbSchema::quoted(DbSchema::ChemicalsTable),
                                columnDefinitions(chemicalsColumns())),
            QString(create).arg(DbSchema::quoted(DbSchema::SystemsTable),
                                columnDefinitions(systemsColumns()))};
}

} // namespace ModelDatabaseSql

QResult<> ModelDatabase::readVersion(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        if (isBusy(q.lastError()))
            return busyFailure();
        return QFailure{QStringLiteral("The file \"%1\" is not a model database: it cannot be "
                                       "read (%2).")
                            .arg(QDir::toNativeSeparators(m_path), reason(q.lastError()))};
    }
    // A file without a version is of the first layout.
    m_version = std::max(1, q.value(0).toInt());
    m_layout = std::min(m_version, DbSchema::SchemaVersion);
    return {};
}

namespace {

// Bytes of the file copied at a time: a large file is never held whole.
constexpr qint64 CopyPiece = qint64(1) << 20;

// A connection of its own to a file, for reading only, closed and removed with the object.
class SideConnection {
public:
    SideConnection(const QString& path, int busyWait_ms)
        : m_name(QStringLiteral("fendra-side-") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyWait_ms));
        db.setDatabaseName(path);
        if (db.open())
            checkCellsOnRead(db);
        else
            m_problem = reason(db.lastError());
    }
    ~SideConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    // "" when open, else SQLite's reason.
    const QString& problem() const { return m_problem; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_problem;
};

// What a copy must hold: the rows of each table and the layout version, as the file has them.
struct Census {
    qint64 chemicals = -1;
    qint64 plants = -1;
    int version = 0;
    bool operator==(const Census&) const = default;
};

// The census of the file that db is connected to, or SQLite's reason.
QResult<Census> censusOf(QSqlDatabase db)
{
    Census census;
    QSqlQuery q(db);
    const auto one = [&q](const QString& sql, auto& into) {
        if (!q.exec(sql) || !q.next())
            return false;
        into = q.value(0).toLongLong();
        q.finish();
        return true;
    };
    qint64 version = 0;
    if (!one(QStringLiteral("SELECT count(*) FROM %1")
                 .arg(DbSchema::quoted(DbSchema::ChemicalsTable)),
             census.chemicals) ||
        !one(
            QStringLiteral("SELECT count(*) FROM %1").arg(DbSchema::quoted(DbSchema::SystemsTable)),
            census.plants) ||
        !one(QStringLiteral("PRAGMA user_version"), version))
        return QFailure{reason(q.lastError())};
    census.version = int(version);
    return census;
}

// The file's bytes into the empty file at to, a piece at a time, each write checked.
QResult<> copyInPieces(QFile& from, const QString& to)
{
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return QFailure{out.errorString()};
    if (!from.seek(0))
        return QFailure{from.errorString()};
    QByteArray piece;
    for (;;) {
        piece = from.read(CopyPiece);
        if (from.error() != QFileDevice::NoError)
            return QFailure{from.errorString()};
        if (piece.isEmpty())
            break;
        if (out.write(piece) != piece.size())
            return QFailure{out.errorString()};
    }
    if (!out.flush())
        return QFailure{out.errorString()};
    out.close();
    if (out.error() != QFileDevice::NoError)
        return QFailure{out.errorString()};
    return {};
}

// The database as committed, into the empty file at to, by SQLite itself through a connection of
// its own: a file kept in write-ahead mode holds committed rows in its log as well, which a copy
// of its bytes would miss. The copy is an ordinary database file of the same rows.
QResult<> snapshotInto(const QString& database, int busyWait_ms, const QString& to)
{
    SideConnection side(database, busyWait_ms);
    if (!side.problem().isEmpty())
        return QFailure{side.problem()};
    QSqlQuery q(side.db());
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(to);
    if (!q.exec())
        return QFailure{reason(q.lastError())};
    return {};
}

// Whether the copy at path is a whole database with the rows and version of the file.
QResult<> checkCopy(const QString& path, const Census& expected, int busyWait_ms)
{
    SideConnection side(path, busyWait_ms);
    if (!side.problem().isEmpty())
        return QFailure{QStringLiteral("the copy cannot be read back (%1)").arg(side.problem())};
    QSqlQuery q(side.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check(1)")) || !q.next())
        return QFailure{
            QStringLiteral("the copy cannot be checked (%1)").arg(reason(q.lastError()))};
    if (q.value(0).toString() != QLatin1String("ok"))
        return QFailure{QStringLiteral("the check of the copy found \"%1\"")
                            .arg(q.value(0).toString().simplified())};
    q.finish();
    const QResult<Census> found = censusOf(side.db());
    if (!found)
        return QFailure{QStringLiteral("the copy cannot be read back (%1)").arg(found.message())};
    if (!(*found == expected))
        return QFailure{QStringLiteral("the copy holds %1 chemicals and %2 treatment plants, the "
                                       "file %3 and %4")
                            .arg(found->chemicals)
                            .arg(found->plants)
                            .arg(expected.chemicals)
                            .arg(expected.plants)};
    return {};
}

} // namespace

QResult<> ModelDatabase::upgrade()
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
    // The copy is taken inside the write transaction, so it is the file as committed with no
    // writer between: in rollback-journal mode the file's bytes, read through a second handle
    // that is closed only after the transaction has ended (closing a handle drops the locks the
    // process holds on the file); in write-ahead mode SQLite's own copy through a connection of
    // its own, which reads the log too. Before the copy takes its name it is read back: its
    // pages checked and its rows counted against the file's. It has the file's permissions and,
    // for the superuser, its owner.
    QFile original(m_path);
    bool copied = false;
    Census census;
    const QResult<> status = transaction([&](bool& keep) -> QResult<> {
        QSqlDatabase db = connection();
        // Another program may have upgraded the file since it was opened.
        if (const QResult<> read = readVersion(db); !read.ok())
            return read;
        if (m_version >= DbSchema::SchemaVersion) {
            keep = false;
            return QResult<>();
        }
        const QResult<Census> counted = censusOf(db);
        if (!counted)
            return QFailure(QStringLiteral("The database file \"%1\" was not upgraded to version "
                                           "%2: its rows cannot be counted for its copy (%3).")
                                .arg(shown)
                                .arg(DbSchema::SchemaVersion)
                                .arg(counted.message()));
        census = *counted;
        QSqlQuery mode(db);
        const bool writeAhead =
            mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next() &&
            mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        mode.finish();
        if (!writeAhead && !original.isOpen() && !original.open(QIODevice::ReadOnly))
            return QFailure(QStringLiteral("The database file \"%1\" was not upgraded "
                                           "to version %2: it cannot be read for its "
                                           "copy (%3).")
                                .arg(shown)
                                .arg(DbSchema::SchemaVersion)
                                .arg(original.errorString()));
        const QResult<> written = modFileWriter::WriteFileByName(
            backup,
            [&](const QString& temporary) -> QResult<> {
                const QResult<> made = writeAhead ? snapshotInto(m_path, m_busyWait_ms, temporary)
                                                  : copyInPieces(original, temporary);
                if (!made)
                    return made;
                return checkCopy(temporary, census, m_busyWait_ms);
            },
            m_path);
        if (!written.ok())
            return QFailure(
                QStringLiteral("The database file \"%1\" was not upgraded to version %2: its "
                               "copy \"%3\" could not be written (%4).")
                    .arg(shown)
                    .arg(DbSchema::SchemaVersion)
                    .arg(QDir::toNativeSeparators(backup), written.message()));
        copied = true;
        QSqlQuery q(db);
        for (const char* table : {DbSchema::ChemicalsTable, DbSchema::SystemsTable}) {
            if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(DbSchema::quoted(table))))
                return writeFailure(q.lastError());
            QSet<QString> present;
            while (q.next())
                present.insert(q.value(1).toString());
            q.finish();
            for (const TableColumn& column : tableColumns(table)) {
                if (present.contains(column.name))
                    continue;
                if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(DbSchema::quoted(table), DbSchema::quoted(column.name),
                                     column.type)))
                    return writeFailure(q.lastError());
            }
        }
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(DbSchema::SchemaVersion)))
            return writeFailure(q.lastError());
        return QResult<>();
    });
    original.close();
    if (!status.ok()) {
        // The rolled-back file is still of its old layout; a copy already written stays, as a
        // copy of that same file.
        m_version = from;
        m_layout = std::min(from, DbSchema::SchemaVersion);
        return status;
    }
    if (!copied) {
        m_layout = std::min(m_version, DbSchema::SchemaVersion);
        return {};
    }
    m_version = DbSchema::SchemaVersion;
    m_layout = DbSchema::SchemaVersion;
    const QString keeps =
        from < DbSchema::TextColumnsVersion
            ? QStringLiteral("CAS numbers, notes and the sources of the data of chemicals and "
                             "plants, and the ionisation, measured sorption and temperatures of "
                             "chemicals and the water temperature and pH of plants")
            : QStringLiteral("the ionisation, measured sorption and temperatures of chemicals and "
                             "the water temperature and pH of plants");
    addNotice(
        QStringLiteral("The database file \"%1\" was upgraded from version %2 to version %3, "
                       "which keeps %4; every row was kept, and the file as it was (%5 %6 and "
                       "%7 %8) is copied to \"%9\", the copy read back and checked.")
            .arg(shown)
            .arg(from)
            .arg(DbSchema::SchemaVersion)
            .arg(keeps)
            .arg(census.chemicals)
            .arg(census.chemicals == 1 ? QStringLiteral("chemical") : QStringLiteral("chemicals"))
            .arg(census.plants)
            .arg(census.plants == 1 ? QStringLiteral("treatment plant")
                                    : QStringLiteral("treatment plants"))
            .arg(QDir::toNativeSeparators(backup)));
    return {};
}

// Every table and column of the layout must be there; the first one missing is named.
QResult<> ModelDatabase::checkTables(QSqlDatabase& db) const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    auto check = [&](const char* table, const QStringList& wanted) -> QResult<> {
        QSqlQuery q(db);
        const auto unreadable = [&] {
            if (isBusy(q.lastError()))
                return busyFailure();
            return QFailure{QStringLiteral("The file \"%1\" is not a model database: it "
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
            return QFailure{QStringLiteral("The file \"%1\" is not a model database: it has no "
                                           "table \"%2\".")
                                .arg(shown, QLatin1String(table))};
        for (const QString& column : wanted)
            if (!present.contains(column))
                return QFailure{QStringLiteral("The file \"%1\" is not a model database: its "
                                               "table \"%2\" has no column \"%3\".")
                                    .arg(shown, QLatin1String(table), column)};
        return {};
    };
    // A newer layout has at least the columns of this one.
    const int version = std::min(m_version, DbSchema::SchemaVersion);
    QResult<> status =
        check(DbSchema::ChemicalsTable, columnsAtVersion(DbSchema::ChemicalsTable, version));
    if (status.ok())
        status = check(DbSchema::SystemsTable, columnsAtVersion(DbSchema::SystemsTable, version));
    return status;
}

QResult<> ModelDatabase::createTables(QSqlDatabase& db) const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    if (!db.transaction())
        return QFailure{QStringLiteral("The database file \"%1\" could not be created: %2.")
                            .arg(shown, reason(db.lastError()))};
    QSqlQuery q(db);
    for (const QString& sql :
         tableStatements() + indexStatements() + uniqueIndexStatements() +
             QStringList{QStringLiteral("PRAGMA user_version = %1").arg(DbSchema::SchemaVersion)}) {
        if (!q.exec(sql)) {
            const QString why = reason(q.lastError());
            db.rollback();
            return QFailure{QStringLiteral("The database file \"%1\" could not be created: %2.")
                                .arg(shown, why)};
        }
    }
    if (!db.commit()) {
        const QString why = reason(db.lastError());
        db.rollback();
        return QFailure{
            QStringLiteral("The database file \"%1\" could not be created: %2.").arg(shown, why)};
    }
    return {};
}
