// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the files of ModelDatabase share: the reading of SQLite's errors, the statements of the
// tables and of the name indexes, and the columns of each layout version.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

namespace ModelDatabaseSql {

// SQLite's reason for an error, without its closing full stop.
QString reason(const QSqlError& error);
// SQLITE_BUSY and SQLITE_LOCKED, with their extended codes: another connection holds a lock.
bool isBusy(const QSqlError& error);
// SQLITE_CONSTRAINT, with its extended codes: a row breaks a unique index.
bool isConstraint(const QSqlError& error);
// SQLITE_CORRUPT and SQLITE_NOTADB, with their extended codes: a page of the file is damaged.
bool isDamage(const QSqlError& error);
// Every connection checks each cell's size against its page as it reads, so a page whose cells
// point outside it is reported as damage instead of being read as empty values.
void checkCellsOnRead(QSqlDatabase& db);

// The columns of a table that a file of the given layout version has, in file order
// (ModelDatabaseSchema.cpp).
QStringList columnsAtVersion(const char* table, int version);
// The statements that make the two tables; temporary makes them as private tables of one
// connection, which hide the file's own until they are dropped.
QStringList tableStatements(bool temporary = false);

// The look-up indexes of names, and the unique index on the names the database can fold exactly
// (ModelDatabaseNames.cpp).
QStringList indexStatements();
QStringList uniqueIndexStatements();

} // namespace ModelDatabaseSql
