// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chemicals and plants tables as CSV files: export writes a table as it is stored; import
// reads such a file (also as a spreadsheet saves it), checks every row with the entry rules of
// the chemical and plant dialogs and the name rules, and stores the whole file in one transaction
// or nothing at all. The descriptive texts (CAS, SMILES, notes, sources; a plant's location,
// notes and source) travel as further columns; a file may leave them out, as files written
// before they existed do, and a replaced row then keeps its own. So do the optional inputs (a
// chemical's dissociation, pKa, ion drop, measured Kd, enthalpy and biodegradation temperature; a
// plant's water temperature, pH and biodegradation theta): a file may leave them out or leave
// their fields empty.

#include "model/modRecordCheck.h"
#include "store/ModelDatabase.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace TableTransfer {

using modRecordCheck::MaxNameLength;

enum class Table { Chemicals, Plants };

// The table as CSV (RFC 4180, UTF-8, CR LF): a header row of the column names as the database
// has them, then the rows in table order. Numbers are in the shortest form that reads back to
// the stored value, yes/no columns as stored (0 or 1), a column without a value is empty.
QResult<> ExportTable(ModelDatabase& db, Table table, QByteArray& csv, int* rows = nullptr);
// The same file handed to write in pieces of about a megabyte as the rows are read, for a table
// of any size; false from write stops the export.
QResult<> ExportTable(ModelDatabase& db, Table table,
                      const std::function<bool(const QByteArray&)>& write, int* rows = nullptr);

// A row of the file that is not stored, and why.
struct Refusal {
    Refusal(int line = 0, QString column = {}, QString reason = {}, QString name = {})
        : line(line), column(std::move(column)), reason(std::move(reason)), name(std::move(name))
    {
    }
    int line = 0;   // line of the file, from 1 (the header is line 1)
    QString column; // the column at fault; empty when the row as a whole is refused
    QString reason; // one sentence
    QString name;   // the refused row's name as the file gives it; empty for the header
    // How the report names the row when not by its line: for rows of another model database,
    // whose file the user never sees, "chemical "Toluene"".
    QString row;
};

// The refusal as one line: "line 3, column "Name": reason" (or "chemical "Toluene", column ..."
// for a row named by its name), without the parts it lacks.
QString RefusalText(const Refusal& refusal);
// "2 rows refused; nothing was stored." (rows counted once however many refusals each has).
QString RefusalSummary(const QList<Refusal>& refusals);

struct ImportOptions {
    bool update = false; // a name already stored replaces that row instead of being refused
    bool dryRun = false; // check and report, store nothing
    // Ends the refusal of a name already stored: how the user asks for update.
    QString updateHint = QStringLiteral("--update replaces it.");
};

// What an import found: the rows it refused, or what it stored. A failure of the database itself
// (nothing stored) is the Result's failure.
struct Imported {
    QList<Refusal> refusals; // when not empty, nothing was stored
    int added = 0;           // rows added (or that would be, with dryRun)
    int replaced = 0;        // stored rows replaced (or that would be)
};

QResult<Imported> ImportTable(ModelDatabase& db, Table table, const QByteArray& csv,
                              const ImportOptions& options);
// The same from a file open for reading (read from its start, and again when a busy database
// makes the import start over): one record at a time, so that however large the file, only the
// names of its rows are held.
QResult<Imported> ImportTable(ModelDatabase& db, Table table, QIODevice& file,
                              const ImportOptions& options);

// The names of source's table (another model database, such as the one shipped with the
// program) that db does not hold: neither the same name nor one that reads like it, in source's
// order.
QResult<QStringList> MissingNames(ModelDatabase& db, ModelDatabase& source, Table table);

// Adds the rows of source's table that db lacks (MissingNames), with every column, as one import
// with the rules of ImportTable; a row db holds is never replaced. Nothing missing stores
// nothing and succeeds. A refused row is named by its name (Refusal::row).
QResult<Imported> AddMissingRows(ModelDatabase& db, ModelDatabase& source, Table table,
                                 bool dryRun = false);

} // namespace TableTransfer
