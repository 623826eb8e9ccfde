// SPDX-License-Identifier: GPL-3.0-or-later
// import chemicals|plants FILE: the rows of a CSV file or of another model database stored.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"
#include "cli/CliSignals.h"
#include "core/InputFile.h"

#include <QTextStream>

#include <utility>

namespace CliCommands {

namespace {

// Refused rows, each with its line and column when it has them, then their count.
ExitCode reportRefusals(QTextStream& err, const QList<TableTransfer::Refusal>& refusals)
{
    for (const TableTransfer::Refusal& r : refusals)
        err << "fendra-cli: " << oneLine(TableTransfer::RefusalText(r)) << '\n';
    err << "fendra-cli: " << TableTransfer::RefusalSummary(refusals) << '\n';
    return ExitRefusedRows;
}

} // namespace

int importTable(const Call& call)
{
    const QString path = call.line.positional[1];
    TableTransfer::ImportOptions options;
    options.update = call.line.flag("update");
    options.dryRun = call.line.flag("dry-run");
    // FILE may be another model database, such as the one shipped with the program: its rows
    // that the model database lacks are added, and no stored row is replaced. It is read as a
    // database, never into memory whole.
    const bool fromDatabase = ModelDatabase::isDatabaseFile(path);
    // A table is read a piece at a time while it is stored, so that it may be of any size.
    QFile csv;
    if (!fromDatabase) {
        if (const QResult<> opened = InputFile::Open(csv, path, QStringLiteral("file")); !opened)
            return failure(call.err, opened.message(), ExitUsage);
    }
    ModelDatabase source;
    if (fromDatabase) {
        if (options.update)
            return usageError(call.err, QStringLiteral("--update does not apply to a model "
                                                       "database: only the rows the model "
                                                       "database lacks are added from it."));
        if (call.busyWait_ms)
            source.setBusyWait(*call.busyWait_ms);
        if (const QResult<> opened = source.openReadOnly(path); !opened.ok())
            return databaseFailure(call.err, opened.error());
    }

    ModelDatabase db;
    // A dry run changes nothing, not even the layout of an older file.
    if (const Step<> opened =
            openDatabase(db, call, options.dryRun ? Access::Check : Access::Store);
        !opened)
        return opened.error();
    QResult<TableTransfer::Imported> result;
    bool sizeLimit = false;
    {
        const CliSignals::DatabaseChange changing;
        result = fromDatabase
                     ? TableTransfer::AddMissingRows(db, source, call.line.table, options.dryRun)
                     : TableTransfer::ImportTable(db, call.line.table, csv, options);
        sizeLimit = changing.passedSizeLimit();
    }
    if (!result.ok()) {
        // A change that could not be made or stored (a read-only file, a full disk, a size
        // limit) is a failure to write; a file that cannot be read or is damaged is the
        // database's.
        const ExitCode code = result.busy() ? ExitDatabaseBusy
                              : db.lastFailure() == ModelDatabase::Failure::Write
                                  ? ExitFileNotWritten
                                  : ExitDatabase;
        // The database names a write past the file size limit only as an I/O error.
        const QString limit =
            sizeLimit
                ? QStringLiteral(" The system's reason: %1.").arg(CliSignals::SizeLimitReason())
                : QString();
        return failure(call.err,
                       result.message() + limit +
                           QStringLiteral(" Nothing of %1 was stored.").arg(path),
                       code);
    }
    const TableTransfer::Imported& imported = *result;
    if (!imported.refusals.isEmpty())
        return reportRefusals(call.err, imported.refusals);
    const QString& what = call.line.positional[0];
    if (fromDatabase && imported.added == 0)
        call.out << "The model database " << oneLine(db.path()) << " holds every one of the "
                 << what << " of " << oneLine(path) << "; nothing was added.\n";
    else if (options.dryRun)
        call.out << "Checked " << oneLine(path) << ": " << imported.added << ' ' << what
                 << " would be added and " << imported.replaced << " replaced in "
                 << oneLine(db.path()) << "; nothing was stored (--dry-run).\n";
    else
        call.out << "Imported " << oneLine(path) << " into " << oneLine(db.path()) << ": "
                 << imported.added << ' ' << what << " added, " << imported.replaced
                 << " replaced.\n";
    return ExitOk;
}

} // namespace CliCommands
