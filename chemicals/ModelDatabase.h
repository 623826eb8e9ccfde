#pragma once
// The model database: one SQLite file (DataFiles/dbFendra.mdb) with the tables "Chemicals" and
// "Systems". Every access of the program goes through this connection; entered text reaches SQL
// only as bound parameters, and every write is one transaction.

#include <QSqlDatabase>
#include <QString>

// Outcome of a database operation; message is one sentence for the user when ok is false.
struct DbStatus {
    bool ok = true;
    QString message;
};

class ModelDatabase {
public:
    ModelDatabase();
    ~ModelDatabase();
    ModelDatabase(const ModelDatabase&) = delete;
    ModelDatabase& operator=(const ModelDatabase&) = delete;

    // Opens the file. A missing file is created with the two empty tables (created is then set);
    // a file that is not a readable database or lacks a table or column is never overwritten:
    // the status names the file and what is wrong.
    DbStatus open(const QString& path, bool* created = nullptr);
    bool isOpen() const;
    QString path() const { return m_path; }

    // The connection, for the table modules.
    QSqlDatabase connection() const;

    // The standard database file beside the program: <appDir>/DataFiles/dbFendra.mdb.
    static QString defaultPath(const QString& appDir);

private:
    QString m_connectionName;
    QString m_path;
};
