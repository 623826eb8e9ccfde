// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What several commands of fendra-cli share: reporting a failure, opening the model database,
// reporting a name that is not stored, reading the inflow, the dilution and whole numbers,
// checking the outputs against the inputs and each other, loading and preparing a stored
// chemical and plant, writing a whole file and the progress of a long run.

#include "analysis/AnalysisRecords.h"
#include "cli/CommandLine.h"
#include "model/SimulationRecords.h"
#include "store/ModelDatabase.h"
#include "store/TableTransfer.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CliProgress;
class QTextStream;

namespace CliCommands {

// A step of a command: its value, or the exit code of a failure that the step has reported on
// the error stream. A command ends with the exit code of its first failed step.
template <class T = void> using Step = Expected<T, ExitCode>;

// Reports a failure in one line and returns its exit code.
ExitCode failure(QTextStream& err, const QString& message, ExitCode code);

// A stored name on one line: control characters (and the Unicode line and paragraph
// separators) are written as escapes, \n, \r, \t or \xHH, \uHHHH.
QString oneLine(const QString& name);

// Reports a database failure; a file that another program holds has its own exit code.
ExitCode databaseFailure(QTextStream& err, const QFailure& failed);

// Read: for reading only. Store: to change, an older layout upgraded first. Check: to check a
// change that is not made (a dry run), an older layout read as it is.
enum class Access { Read, Store, Check };

// Opens the database named by --db or the user's model database (beside the program, or their
// own copy, made from the shipped database on first start). It never creates a --db file; for
// Access::Read it never changes the file it reads.
Step<> openDatabase(ModelDatabase& db, const Call& call, Access access = Access::Read);

// Reports a name that is not stored, with the stored names that contain the given text.
ExitCode notFound(QTextStream& err, const char* what, const QString& name,
                  const QStringList& stored, const QString& dbPath);

// The stored names of a table, in table order.
QResult<QStringList> storedNames(ModelDatabase& db, TableTransfer::Table table);

// The inflow concentration, checked as the entry field of the inflow dialog checks it.
QResult<float> readInflow(const QString& text);

// The dilution factor of --dilution, when given.
QResult<std::optional<float>> readDilution(const CommandLine& line);

// The plant's conditions that --temperature (degrees C) and --ph give for a scenario, each
// checked by the entry rule of the plant's field; they replace the plant's own.
struct ConditionOverrides {
    std::optional<float> waterTemperature_C;
    std::optional<float> pH;
    bool any() const { return waterTemperature_C || pH; }
    // The plant with the overrides in place of its own conditions.
    void applyTo(PlantRecord& plant) const;
};
QResult<ConditionOverrides> readConditionOverrides(const CommandLine& line);

// An output of a command: the option that names its file and what the file is.
struct Output {
    const char* option;
    const char* what;
};

// Refuses, before anything is read or written, outputs that would replace the database or an
// input file, share a file with another output or replace something that is not a regular file.
// Only the outputs given on the command line are checked.
Step<> checkOutputs(const Call& call, std::initializer_list<Output> outputs);

// The chemical and the plant that run and uncertainty compute, by their stored names, and the
// inflow concentration.
struct Pair {
    QString chemical;
    QString plant;
    float inflow = 0;
};

// The checks that run and uncertainty share after their own: a PDF writer when a PDF is asked
// for, the inflow, then the outputs against the database and each other.
Step<Pair> readPair(const Call& call, bool canWritePdf, std::initializer_list<Output> outputs);

// Reports a stored entry that cannot be computed and why.
ExitCode notComputed(QTextStream& err, const char* what, const QString& name, const QString& why);

// A chemical and a plant loaded from the model database and prepared for the computation.
struct Prepared {
    ChemicalRecord chemical;
    PlantRecord plant;
    QString databasePath; // the database they were loaded from
};

// Opens the database for reading, loads the named chemical and plant and prepares them for the
// computation.
Step<Prepared> loadPrepared(const Call& call, const Pair& pair);

// A whole number option within limits, or its default when not given.
QResult<quint64> readCount(const CommandLine& line, const char* name, quint64 fallback, quint64 low,
                           quint64 high);

// The plausibility warnings of a computed plant, one "warning:" line each on the error stream,
// after what the output stream holds so far.
void printWarnings(const Call& call, const std::vector<std::string>& warnings);

// Writes text as the whole file at path through the checked writer; a failure is reported on
// err with the system's reason.
Step<> writeWhole(const QString& path, std::string_view text, const char* what, QTextStream& out,
                  QTextStream& err);

// writeWhole, then says on out that the file was written.
Step<> writeText(const QString& path, std::string_view text, const char* what, QTextStream& out,
                 QTextStream& err);

// Draws the progress bar of a run while it works, and says once on err when the system would not
// start as many threads as asked for.
Analysis::RunControl withProgress(quint64 threads, CliProgress& progress, QTextStream& err);

// A time in seconds, with two decimals.
QString seconds(double s);

} // namespace CliCommands
