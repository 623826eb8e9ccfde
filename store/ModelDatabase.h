// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model database: one SQLite file (DataFiles/dbFendra.mdb) with the tables "Chemicals" and
// "Systems". Every access of the program goes through this connection; entered text reaches SQL
// only as bound parameters, and every write is one transaction.

#include "core/QResult.h"
#include "store/DbSchema.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Every step of the database gives a QResult: its value, or a failure in one sentence for the
// user. A file that another program holds fails as FailureKind::Busy, so the same step may
// succeed later. A read that fails gives no value, never a part of one. A row whose stored whole
// number or yes/no value is not what its column holds (a fraction, a number beyond its range,
// text) fails as FailureKind::ImpossibleValue with the column as its field; like other stored
// values that break the entry rules, it is not computed.

// How an entry compares with its table: a row whose name equals the entry's name in lower case
// holds the same values, holds other values, or there is no such row (the empty value, which a
// comparison that failed gives).
enum class StoredMatch { NotStored, Same, Differs };

class ModelDatabase {
public:
    ModelDatabase();
    ~ModelDatabase();
    ModelDatabase(const ModelDatabase&) = delete;
    ModelDatabase& operator=(const ModelDatabase&) = delete;

    // Opens the file for reading and storing. A missing file is created with the two empty
    // tables and their indexes at the current layout version (created is then set); a file that
    // is not a readable database or lacks a table or column is never overwritten: the status
    // names the file and what is wrong. A file of an older layout is upgraded when upgrade is
    // true (see upgrade()); one of a newer layout than this program knows is opened for reading
    // only. Otherwise opening writes nothing to an existing file; only change() does. What was
    // done is said once in notice().
    QResult<> open(const QString& path, bool* created = nullptr, bool upgrade = true);
    // Opens an existing file for reading only: nothing is ever written to it, no journal file
    // is made, and its bytes and time stay as they were. change() is refused. The one exception
    // is a change that was interrupted earlier: its journal is rolled back first when the file
    // may be written (notice() then says so); when it may not, the file cannot be read until
    // its next change, and the status says that.
    QResult<> openReadOnly(const QString& path);
    bool isOpen() const;
    // The file was opened for reading only (asked for, no permission, or a newer layout).
    bool isReadOnly() const { return m_readOnly; }
    // The layout version of the file as it is now: 1 for a file without a version (the first
    // layout), DbSchema::SchemaVersion after an upgrade or for a new file; more for a file of a
    // newer program, which is open for reading only.
    int schemaVersion() const { return m_version; }
    // Whether the tables carry the descriptive text columns (version 2 on); the table modules
    // read and write them only then. A file of the first layout read as it is has none.
    bool hasTextColumns() const { return m_layout >= DbSchema::TextColumnsVersion; }
    // Whether the tables carry the optional inputs of chemicals and plants and their sources
    // (version 3 on); the table modules read and write them only then.
    bool hasOptionalColumns() const { return m_layout >= DbSchema::OptionalColumnsVersion; }
    // The layout whose columns the table modules read and write: the file's own version, or the
    // current one while a rehearsal works on copies of the tables.
    int layout() const { return m_layout; }
    // Brings a file of an older layout up to DbSchema::SchemaVersion in one transaction, every
    // row and value kept: first a copy of the file as it is, NAME.bak-vN beside it (N the old
    // version; NAME.bak-vN-2 and so on when that name is taken), through the checked writer;
    // then the new columns and the version. Nothing changes when the copy cannot be written.
    // On success notice() names the copy. A file at the current version is left alone.
    QResult<> upgrade();
    // What opening found and did that the user should know although it succeeded; "" mostly.
    QString notice() const { return m_notice; }

    // How long a step waits for another program to release its lock on the file before the file
    // is reported busy (or offered for retry), in milliseconds; DefaultBusyWait_ms unless set.
    static constexpr int DefaultBusyWait_ms = 5000;
    void setBusyWait(int milliseconds);
    int busyWait() const { return m_busyWait_ms; }

    // Asked, with the busy sentence, when another program holds the file; true tries the step
    // again. Without it a busy file is reported at once (after the wait of setBusyWait).
    void setRetryWhenBusy(std::function<bool(const QString& sentence)> askRetry)
    {
        m_askRetry = std::move(askRetry);
    }
    QString path() const { return m_path; }

    // The connection, for the table modules.
    QSqlDatabase connection() const;

    // The standard database file beside the program: <appDir>/DataFiles/dbFendra.mdb.
    static QString defaultPath(const QString& appDir);
    // Whether path is a regular file that starts as an SQLite database does: what an import
    // takes as another model database rather than a CSV file. Only its first bytes are read.
    static bool isDatabaseFile(const QString& path);

    // Shared steps of the table modules. Rows are always taken in table order (by rowid);
    // table is DbSchema::ChemicalsTable or DbSchema::SystemsTable.

    // A query on this connection, prepared from sql.
    QSqlQuery prepare(const QString& sql) const;
    // Runs a prepared query; a busy file is offered for retry (see setRetryWhenBusy). On failure
    // status receives the read failure.
    bool execute(QSqlQuery& q, QResult<>& status);
    // Steps to the next row. At the end of the rows, or on an error while stepping (a damaged
    // page), it returns false; only in the latter case status receives the read failure, so a
    // loop never ends early in silence.
    bool nextRow(QSqlQuery& q, QResult<>& status) const;
    // rowid of the first row whose "Name" is exactly name (letter case counts).
    QResult<std::optional<qint64>> findRow(const char* table, const QString& name);
    // The sentence for a list entry whose name count rows hold (a file made without the unique
    // index): a look-up by name finds the first of them, so the others cannot be reached by it.
    static QString repeatedNameSentence(const char* table, const QString& name, int count);
    // rowid of the first row whose "Name" is the same name as name (NameRules::Key: white space
    // tidied, compatibility forms and letter case folded).
    QResult<std::optional<qint64>> findRowFolded(const char* table, const QString& name);
    // How name meets the stored names: the first row that is the same name, and the first
    // stored name that reads like it without being the same name (NameRules::ReadsLike).
    struct NameMatch {
        std::optional<qint64> sameRow;
        QString readsLike;
    };
    QResult<NameMatch> matchName(const char* table, const QString& name);
    // Adds the row named name with sql as one transaction, after checking inside it, where no
    // other writer can interfere, that the name may be stored: tidy, not refused by
    // NameRules::Problem, not the name of a stored row and not reading like one.
    QResult<> insertNamed(const char* table, const QString& name, const QString& sql,
                          const std::function<void(QSqlQuery&)>& bind);
    // The stored names of a table, read once, for matching many names as matchName matches one
    // (an import of a whole file): held by their folded-name key, so that each match meets the
    // same few candidates as matchName's look-up, in the same order.
    class StoredNames {
    public:
        NameMatch match(const QString& name) const;

    private:
        friend class ModelDatabase;
        struct Row {
            qint64 rowid = 0;
            QString name;
        };
        QHash<QString, QList<Row>> m_byFoldedKey; // printable ASCII names by lower case
        QList<Row> m_others;                      // every other name (folded key "*")
    };
    QResult<StoredNames> storedNames(const char* table);
    // Every "Name" of the table, in table order.
    QResult<QStringList> names(const char* table);

    // Runs work as one write transaction, the only way anything is written. The write lock is
    // taken first (BEGIN IMMEDIATE), so what work reads and checks cannot change before it
    // commits; the look-up indexes a file lacks are made in the same transaction. A failure that
    // work returns, or a failed commit, rolls the file back; so does work setting keep to false
    // (a dry run, refused rows), which is not a failure. A busy file is offered for retry (see
    // setRetryWhenBusy), and work then runs again from the start. A file open for reading only
    // is refused before work runs.
    using Work = std::function<QResult<>(bool& keep)>;
    QResult<> transaction(const Work& work);
    // Runs work as transaction() does and then rolls it back whatever keep says: a check of a
    // change that is never made (a dry run). On a file open for reading only, work runs
    // against private copies of the two tables that this connection alone sees, so the check
    // works there too and the file is not touched.
    QResult<> rehearsal(const Work& work);
    // Runs one statement that changes the file as its own transaction; bind adds its values.
    // When notFound is given, a statement that changes no row is reported with that sentence.
    QResult<> change(const QString& sql, const std::function<void(QSqlQuery&)>& bind,
                     const QString& notFound = {});
    // Removes the rows of table with exactly these names in one transaction: all of them, or
    // none when one is missing (reported with notStored's sentence for it) or a write fails.
    QResult<> deleteNamed(const char* table, const QStringList& names,
                          const std::function<QString(const QString&)>& notStored);
    // A row as a list shows it: its rowid and its name.
    struct StoredRow {
        qint64 rowid = 0;
        QString name;
    };
    // Removes these rows themselves in one transaction, each only while it still holds its name:
    // all of them, or none when one is gone or renamed (notStored's sentence for it).
    QResult<> deleteRows(const char* table, const QList<StoredRow>& rows,
                         const std::function<QString(const QString&)>& notStored);
    // The sentences for a query that failed while reading or while changing the file.
    QFailure readFailure(const QSqlError& error) const;
    QFailure writeFailure(const QSqlError& error) const;
    // The sentence for a file whose pages or rows are damaged; what says what was found.
    QFailure damaged(const QString& what) const;
    // A stored "Name" that is NULL or blank is never a row the program wrote: it is a damaged
    // row. Returns false and sets status to the damage when name is such a value.
    bool checkStoredName(const QVariant& name, const char* table, QResult<>& status) const;

    // The sentence for a file that another program holds.
    QFailure busyFailure() const;

    // What the last failure reported by this database was: a read, a write (a change that
    // could not be made or stored), a damaged file or a file that another program holds.
    enum class Failure { None, Read, Write, Damage, Busy };
    Failure lastFailure() const { return m_lastFailure; }

private:
    QResult<> openExisting(const QString& path, bool readOnly);
    QResult<> restoreInterruptedChange(QSqlDatabase& db);
    QFailure notOpen() const;
    QResult<> checkTables(QSqlDatabase& db) const;
    QResult<> readVersion(QSqlDatabase& db);
    void addNotice(const QString& sentence);
    QResult<> createTables(QSqlDatabase& db) const;
    QResult<> transactionOnce(const Work& work);
    QResult<> rehearsalOnReadOnly(const Work& work);
    bool retry(const QResult<>& status) const;
    // The driver's options of a connection: for reading only or not, and the busy wait.
    QString connectOptions(bool readOnly) const;
    void close();

    QString m_connectionName;
    QString m_path;
    bool m_readOnly = false;
    int m_version = 0;
    int m_layout = 1;
    QString m_notice;
    mutable Failure m_lastFailure = Failure::None;
    std::function<bool(const QString&)> m_askRetry;
    int m_busyWait_ms = DefaultBusyWait_ms;
};
