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

#include <QByteArray>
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

// Reports a failure in one line and returns its exit code.
int failure(QTextStream& err, const QString& message, int code);

// A stored name on one line: control characters (and the Unicode line and paragraph
// separators) are written as escapes, \n, \r, \t or \xHH, \uHHHH.
QString oneLine(const QString& name);

// Reports a database failure; a file that another program holds has its own exit code.
int databaseFailure(QTextStream& err, const DbStatus& status);

// Read: for reading only. Store: to change, an older layout upgraded first. Check: to check a
// change that is not made (a dry run), an older layout read as it is.
enum class Access { Read, Store, Check };

// Opens the database named by --db or the user's model database (beside the program, or their
// own copy, made from the shipped database on first start). It never creates a --db file; for
// Access::Read it never changes the file it reads. Returns ExitOk or the exit code of the failure.
int openDatabase(ModelDatabase& db, const Call& call, Access access = Access::Read);

// Reports a name that is not stored, with the stored names that contain the given text.
int notFound(QTextStream& err, const char* what, const QString& name, const QStringList& stored,
             const QString& dbPath);

// The stored names of a table, in table order.
DbRead<QStringList> storedNames(ModelDatabase& db, TableTransfer::Table table);

// The inflow concentration, checked as the entry field of the inflow dialog checks it.
std::optional<float> readInflow(const QString& text, QString& problem);

// The dilution factor of --dilution, when given; false (with problem set) when it is refused.
bool readDilution(const CommandLine& line, std::optional<float>& dilution, QString& problem);

// Reads the whole of an input file into bytes; "" or the sentence that refuses it (see
// InputFile::Read).
QString readInput(const QString& path, const QString& what, QByteArray& bytes);

// An output of a command: the option that names its file and what the file is.
struct Output {
    const char* option;
    const char* what;
};

// Refuses, before anything is read or written, outputs that would replace the database or an
// input file, share a file with another output or replace something that is not a regular file.
// Only the outputs given on the command line are checked.
bool checkOutputs(const Call& call, std::initializer_list<Output> outputs);

// The chemical and the plant that run and uncertainty compute, by their stored names, and the
// inflow concentration.
struct Pair {
    QString chemical;
    QString plant;
    float inflow = 0;
};

// The checks that run and uncertainty share after their own: a PDF writer when a PDF is asked
// for, the inflow, then the outputs against the database and each other.
int readPair(const Call& call, bool canWritePdf, std::initializer_list<Output> outputs, Pair& pair);

// Reports a stored entry that cannot be computed and why.
int notComputed(QTextStream& err, const char* what, const QString& name, const QString& why);

// The records as the chemical, plant and inflow dialogs hand them to the computation; a stored
// value that fails the entry rules is reported and nothing is computed.
bool prepare(const ChemicalRecord& chemical, const PlantRecord& plant,
             ChemicalRecord& preparedChemical, PlantRecord& preparedPlant, QTextStream& err);

// Opens the database for reading, loads the named chemical and plant and prepares them for the
// computation; ExitOk or the exit code of the failure, which is reported.
int loadPrepared(const Call& call, const Pair& pair, ChemicalRecord& preparedChemical,
                 PlantRecord& preparedPlant, QString* databasePath = nullptr);

// A whole number option within limits, or its default when not given.
bool readCount(const CommandLine& line, const char* name, quint64 fallback, quint64 low,
               quint64 high, quint64& value, QString& problem);

// The plausibility warnings of a computed plant, one "warning:" line each on the error stream,
// after what the output stream holds so far.
void printWarnings(const Call& call, const std::vector<std::string>& warnings);

// Writes text as the whole file at path through the checked writer; a failure is reported on
// err with the system's reason.
bool writeWhole(const QString& path, std::string_view text, const char* what, QTextStream& out,
                QTextStream& err);

// writeWhole, then says on out that the file was written.
bool writeText(const QString& path, std::string_view text, const char* what, QTextStream& out,
               QTextStream& err);

// Draws the progress bar of a run while it works.
Analysis::RunControl withProgress(quint64 threads, CliProgress& progress);

// A time in seconds, with two decimals.
QString seconds(double s);

} // namespace CliCommands
