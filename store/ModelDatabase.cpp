// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ModelDatabase.h"

#include "core/AppFolders.h"
#include "core/modFileWriter.h"
#include "store/DbSchema.h"
#include "store/ModelDatabaseSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

using namespace ModelDatabaseSql;

namespace {

const QByteArray SqliteHeader("SQLite format 3\0", 16);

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

} // namespace

namespace ModelDatabaseSql {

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

bool isBusy(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && ((code & 0xFF) == 5 || (code & 0xFF) == 6);
}

bool isConstraint(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && (code & 0xFF) == 19;
}

bool isDamage(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && ((code & 0xFF) == 11 || (code & 0xFF) == 26);
}

void checkCellsOnRead(QSqlDatabase& db)
{
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cell_size_check = ON"));
}

} // namespace ModelDatabaseSql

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

void ModelDatabase::setBusyWait(int milliseconds)
{
    m_busyWait_ms = std::max(0, milliseconds);
    // An open connection waits so from its next statement on.
    if (isOpen())
        QSqlQuery(connection()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_busyWait_ms));
}

QString ModelDatabase::connectOptions(bool readOnly) const
{
    const QString wait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyWait_ms);
    return readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") + wait : wait;
}

QString ModelDatabase::defaultPath(const QString& appDir)
{
    return QDir(appDir).filePath(QStringLiteral("DataFiles/dbFendra.mdb"));
}

bool ModelDatabase::isDatabaseFile(const QString& path)
{
    if (!modFileWriter::NonRegularKind(path).isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(SqliteHeader.size()) == SqliteHeader;
}

QResult<> ModelDatabase::open(const QString& path, bool* created, bool upgrade)
{
    close();
    m_notice.clear();
    m_path = path;
    m_readOnly = false;
    m_version = 0;
    m_layout = 1;
    if (created)
        *created = false;
    const QString shown = QDir::toNativeSeparators(path);
    QSqlDatabase db = connection();
    if (!db.isValid())
        return QFailure{QStringLiteral("The database file \"%1\" cannot be opened: the SQLite "
                                       "driver is not available.")
                            .arg(shown)};

    const QFileInfo info(path);
    if (!info.exists()) {
        const QString folder = info.absolutePath();
        if (!QDir().mkpath(folder))
            return QFailure{QStringLiteral("The database file \"%1\" could not be created: the "
                                           "folder \"%2\" cannot be made.")
                                .arg(shown, QDir::toNativeSeparators(folder))};
        db.setConnectOptions(connectOptions(false));
        db.setDatabaseName(path);
        QResult<> status;
        if (!db.open()) {
            status = QFailure{QStringLiteral("The database file \"%1\" could not be created: %2.")
                                  .arg(shown, reason(db.lastError()))};
        } else {
            checkCellsOnRead(db);
            status = createTables(db);
        }
        if (!status.ok()) {
            close();
            QFile::remove(path);
            return status;
        }
        m_version = DbSchema::SchemaVersion;
        m_layout = DbSchema::SchemaVersion;
        if (created)
            *created = true;
        return {};
    }
    QResult<> status = openExisting(path, false);
    if (!status.ok())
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
        const QResult<> upgraded = this->upgrade();
        if (!upgraded.ok() && !upgraded.busy()) {
            // The file stays as it was and is read as it is.
            const QString notice = m_notice;
            close();
            status = openExisting(path, true);
            m_notice = notice;
            addNotice(upgraded.message() +
                      QStringLiteral(" It is open for reading only, as it is."));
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

QResult<> ModelDatabase::openReadOnly(const QString& path)
{
    close();
    m_notice.clear();
    m_path = path;
    m_readOnly = true;
    m_version = 0;
    m_layout = 1;
    if (!connection().isValid())
        return QFailure{QStringLiteral("The database file \"%1\" cannot be opened: the SQLite "
                                       "driver is not available.")
                            .arg(QDir::toNativeSeparators(path))};
    if (!QFileInfo::exists(path))
        return QFailure{QStringLiteral("The database file \"%1\" does not exist.")
                            .arg(QDir::toNativeSeparators(path))};
    return openExisting(path, true);
}

// A change that was interrupted (the program killed, the disk full, a size limit) leaves its
// journal beside the file; the next connection that may write rolls it back before it reads. A
// connection for reading only may not, and every read would fail. So when the file itself may
// be written, a connection that may write is opened for that moment only, reads once (which
// rolls the change back and removes the journal) and is closed again; the database is then as
// it was before the interrupted change. Otherwise reading must wait for the next change.
QResult<> ModelDatabase::restoreInterruptedChange(QSqlDatabase& db)
{
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && probe.next())
        return {};
    const QSqlError error = probe.lastError();
    probe.finish();
    if (!isInterruptedChange(error, m_path))
        return {}; // the check of the tables reports it
    const QString shown = QDir::toNativeSeparators(m_path);
    const QFailure waits{QStringLiteral("The database file \"%1\" cannot be read now: an "
                                        "earlier change was interrupted; the database will "
                                        "be restored at its next change.")
                             .arg(shown)};
    if (!AppFolders::isWritableFile(m_path))
        return waits;
    db.close();
    db.setConnectOptions(connectOptions(false));
    QResult<> status;
    if (db.open()) {
        QSqlQuery restore(db);
        if (!restore.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !restore.next())
            status = isBusy(restore.lastError()) ? busyFailure() : waits;
        restore.finish();
        db.close();
    } else {
        status = waits;
    }
    db.setConnectOptions(connectOptions(true));
    if (!db.open())
        return QFailure{QStringLiteral("The file \"%1\" cannot be opened (%2).")
                            .arg(shown, reason(db.lastError()))};
    checkCellsOnRead(db);
    if (status.ok())
        m_notice = QStringLiteral("The database file \"%1\": an earlier change was interrupted; it "
                                  "was undone now, so the database holds what it held before "
                                  "that change.")
                       .arg(shown);
    return status;
}

QResult<> ModelDatabase::openExisting(const QString& path, bool readOnly)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto notModelDatabase = [&](const QString& what) {
        return QFailure{
            QStringLiteral("The file \"%1\" is not a model database: %2.").arg(shown, what)};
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
    db.setConnectOptions(connectOptions(m_readOnly));
    db.setDatabaseName(path);
    if (!db.open())
        return notModelDatabase(
            QStringLiteral("it cannot be opened (%1)").arg(reason(db.lastError())));
    checkCellsOnRead(db);
    // Every committed change is flushed to disk before the commit returns.
    if (!m_readOnly)
        QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = FULL"));
    QResult<> status;
    do {
        status = m_readOnly ? restoreInterruptedChange(db) : QResult<>();
        if (status.ok())
            status = readVersion(db);
        if (status.ok())
            status = checkTables(db);
    } while (retry(status));
    if (!status.ok()) {
        close();
        return status;
    }
    return {};
}

bool ModelDatabase::retry(const QResult<>& status) const
{
    return !status.ok() && status.busy() && m_askRetry && m_askRetry(status.message());
}

QFailure ModelDatabase::busyFailure() const
{
    m_lastFailure = Failure::Busy;
    return QFailure::fileBusy(
        QStringLiteral("The database file \"%1\" is in use by another program; try again.")
            .arg(QDir::toNativeSeparators(m_path)));
}

QSqlQuery ModelDatabase::prepare(const QString& sql) const
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    return q;
}

QFailure ModelDatabase::notOpen() const
{
    return QFailure{QStringLiteral("The model database is not open.")};
}

bool ModelDatabase::execute(QSqlQuery& q, QResult<>& status)
{
    for (;;) {
        if (q.exec())
            return true;
        status = readFailure(q.lastError());
        if (!retry(status))
            return false;
    }
}

bool ModelDatabase::nextRow(QSqlQuery& q, QResult<>& status) const
{
    if (q.next())
        return true;
    if (q.lastError().isValid())
        status = readFailure(q.lastError());
    return false;
}

QFailure ModelDatabase::damaged(const QString& what) const
{
    m_lastFailure = Failure::Damage;
    return QFailure{QStringLiteral("The database file \"%1\" is damaged: %2.")
                        .arg(QDir::toNativeSeparators(m_path), what)};
}

bool ModelDatabase::checkStoredName(const QVariant& name, const char* table,
                                    QResult<>& status) const
{
    if (!name.isNull() && !name.toString().trimmed().isEmpty())
        return true;
    status =
        damaged(QStringLiteral("a row of the table \"%1\" has no name").arg(QLatin1String(table)));
    return false;
}

QFailure ModelDatabase::readFailure(const QSqlError& error) const
{
    if (isBusy(error))
        return busyFailure();
    if (isDamage(error))
        return damaged(reason(error));
    m_lastFailure = Failure::Read;
    return QFailure{QStringLiteral("The database file \"%1\" could not be read: %2.")
                        .arg(QDir::toNativeSeparators(m_path), reason(error))};
}

QFailure ModelDatabase::writeFailure(const QSqlError& error) const
{
    if (isBusy(error))
        return busyFailure();
    if (isDamage(error))
        return damaged(reason(error) + QStringLiteral(", so nothing was changed"));
    m_lastFailure = Failure::Write;
    return QFailure{QStringLiteral("The database file \"%1\" was not changed: %2.")
                        .arg(QDir::toNativeSeparators(m_path), reason(error))};
}
