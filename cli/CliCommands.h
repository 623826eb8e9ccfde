// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of fendra-cli: listing the stored chemicals and plants, running one simulation
// from stored entries with a printed summary and, on request, the simulation file; batch runs
// over many pairs and Monte Carlo uncertainty runs.

#include "analysis/AnalysisRecords.h"
#include "analysis/MeasurementsPages.h"
#include "analysis/UncertaintyPages.h"
#include "core/QResult.h"
#include "documents/modSimDocument.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QTextStream;
struct SimulationState;

namespace CliCommands {

// Exit codes, one per kind of failure.
enum ExitCode {
    ExitOk = 0,
    ExitUsage = 2,          // the command line is wrong
    ExitNotFound = 3,       // a chemical or plant name is not stored
    ExitDatabase = 4,       // the database file is missing, damaged or cannot be read
    ExitNotComputed = 5,    // a stored value breaks the entry rules, or the computation failed
    ExitFileNotWritten = 6, // an output file could not be written, or import could not store
    ExitDatabaseBusy = 7,   // another program holds the database file; trying again may work
    ExitRefusedRows = 8     // import or a measurements file refused rows; nothing was stored or
                            // computed
};

// Which kinds of pages a printed report holds.
struct ReportPages {
    bool tables = true;
    bool diagrams = true;
    bool charts = true;
};

// Writes the printed report of a computed simulation as a PDF file, or fails with the reason it
// could not be written; sources says how its chemical and plant compare with their stored rows.
using PdfWriter =
    std::function<QResult<>(const QString& path, const SimulationState& state, ReportPages pages,
                            const modSimDocument::Sources& sources)>;

// What the uncertainty report shows: the run's result and what it was run on.
using UncertaintyReport = modPrintUncertainty::Report;
// Writes the uncertainty report as a PDF file, or fails with the reason.
using UncertaintyPdfWriter =
    std::function<QResult<>(const QString& path, const UncertaintyReport& report)>;

// What the validation report shows, and its writer.
using ValidationReport = modPrintMeasurements::Report;
using ValidationPdfWriter =
    std::function<QResult<>(const QString& path, const ValidationReport& report)>;

// The PDF writers, given by the program when a PDF is asked for (they load the drawing code).
struct ReportWriters {
    PdfWriter simulation;
    UncertaintyPdfWriter uncertainty;
    ValidationPdfWriter validation;
};

// A command of the command table with the options it takes, with and without a value, as written
// without "--"; --db and --help, which every command takes, are not listed. The manual page is
// checked against these.
struct CommandOptions {
    QString name;
    QStringList options;
};
std::vector<CommandOptions> CommandTable();

// Runs the command line (without the program name). appDir is the folder of the program, where
// the default database lies. Results go to out, failures to err. Without a writer, --pdf is
// refused as a usage error. busyWait_ms is how long a command waits for a database that another
// program holds (ModelDatabase::setBusyWait); the database's own wait when not given.
int Run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const ReportWriters& writers = {}, std::optional<int> busyWait_ms = std::nullopt);

} // namespace CliCommands
