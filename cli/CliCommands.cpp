// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modSpreads.h"
#include "analysis/modUncertainty.h"
#include "cli/CliProgress.h"
#include "cli/CliSignals.h"
#include "core/AppFolders.h"
#include "core/AssessmentText.h"
#include "core/InputFile.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"
#include "documents/modCompareTable.h"
#include "documents/modSimDocument.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"
#include "model/modSimulationInputs.h"
#include "reports/modSaveCode.h"
#include "store/ModelDatabase.h"
#include "store/StoredInputs.h"
#include "store/TableTransfer.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CliCommands {

namespace {

// The help names the sample limits of an uncertainty run in its text.
static_assert(Analysis::DefaultSamples == 10'000 && Analysis::MaxSamples == 10'000'000);

const char* const HelpText =
    "fendra-cli computes the steady-state fate of one chemical in a sewage treatment plant of\n"
    "one to three tanks, from a chemical and a plant stored in the model database.\n"
    "\n"
    "Commands:\n"
    "  list chemicals      prints the names of the stored chemicals, one a line, in table order;\n"
    "                      control characters in a name are written as \\n, \\r, \\t or \\xHH\n"
    "  list plants         prints the names of the stored treatment plants, in table order\n"
    "  run                 computes one simulation and prints the overall mass balance (g/h,\n"
    "                      mol/h and %) and the removal in each tank by biodegradation, sludge\n"
    "                      removal and volatilization\n"
    "  batch               computes every chosen chemical in every chosen plant and writes one\n"
    "                      CSV row per pair\n"
    "  uncertainty         Monte Carlo analysis of one chemical in one plant: the inputs drawn\n"
    "                      from their spreads, the spread of each result and, on request, the\n"
    "                      sensitivity of each result to each input\n"
    "  compare             computes 2 to 6 simulation documents again and writes them side by\n"
    "                      side: one CSV row per field, the inputs that differ first, then the\n"
    "                      other inputs, then the results\n"
    "  export chemicals    writes the stored chemicals (or plants) as a CSV file: UTF-8, a\n"
    "  export plants       header row of the table's column names, the rows in table order,\n"
    "                      numbers in the shortest form that reads back to the stored value,\n"
    "                      yes/no columns as stored (0 or 1), an unused column empty, text\n"
    "                      exactly as stored, so that import reads it back unchanged (a name\n"
    "                      that starts with =, +, -, @ is not guarded against spreadsheets)\n"
    "  import chemicals    stores the chemicals (or plants) of such a CSV file; columns are\n"
    "  import plants       matched by name, a file saved by a spreadsheet is read too (\";\"\n"
    "                      between fields when the header holds no comma). Every row must\n"
    "                      pass the entry rules of the chemical (plant) window and the name\n"
    "                      rules: not blank, at most 255 characters, not twice in the file\n"
    "                      (letter case does not count), not stored already. The file is\n"
    "                      stored whole or not at all: any refused row is reported with its\n"
    "                      line, column and reason, and nothing is stored. CAS, SMILES, Notes,\n"
    "                      the Source(...) columns, Location and Source may be left out. FILE\n"
    "                      may also be a model database, such as the one shipped with the\n"
    "                      program: then its chemicals (plants) that the model database lacks\n"
    "                      are added, and no stored row is changed\n"
    "\n"
    "What the commands change: import is the only command that changes the model database\n"
    "(import --dry-run does not); list, export, run, batch and uncertainty only read it. import\n"
    "first brings a model database of an older version up to date, after copying it to\n"
    "NAME.bak-vN beside it; a model database of a newer version is only read. export,\n"
    "batch, uncertainty and compare write the files named by their options, run only those of\n"
    "--csv, --save and --pdf; list writes no file. compare opens no database.\n"
    "\n"
    "Options of export and import:\n"
    "  --out FILE          the CSV file export writes (an old file is replaced only once the\n"
    "                      new one is complete)\n"
    "  --update            a name already stored replaces that stored row (never the plant\n"
    "                      \"Original System\")\n"
    "  --dry-run           checks the file and reports, storing nothing; it also works on a\n"
    "                      database that may not be written\n"
    "\n"
    "Options of run:\n"
    "  --chemical NAME     the stored chemical, by its exact name (letter case counts)\n"
    "  --plant NAME        the stored treatment plant, by its exact name\n"
    "  --inflow G_PER_M3   the chemical's concentration in the influent, g/m\u00B3, above zero\n"
    "  --id TEXT           the simulation ID (written in the simulation file)\n"
    "  --comments TEXT     comments on the simulation (written in the simulation file)\n"
    "  --csv FILE          also writes the simulation file: comma-separated text in the\n"
    "                      Windows-1252 character set with CR LF line ends\n"
    "  --encoding SET      the simulation file's character set: windows-1252 (the default)\n"
    "                      or utf-8 (written with a byte-order mark); a simulation whose\n"
    "                      texts Windows-1252 cannot hold is refused unless utf-8 is asked\n"
    "  --pdf FILE          also writes the printed report as a PDF file (no display needed)\n"
    "  --pages LIST        the report's pages, a comma-separated choice of tables, diagrams\n"
    "                      and charts; all three by default\n"
    "  --dilution F        the dilution of the effluent in the receiving water, at least 1\n"
    "                      (default 10; with --open, the document's): the summary, the report\n"
    "                      and the document give the effluent concentration (\u00B5g/L and "
    "g/m\u00B3),\n"
    "                      the concentration in the wasted sludge (mg/kg VSS) and the\n"
    "                      receiving water's concentration (effluent over dilution, \u00B5g/L)\n"
    "  --save FILE         also writes the simulation document (FILE.fendra, UTF-8 JSON): the\n"
    "                      ID, comments, inflow, every input of the chemical and the plant, the\n"
    "                      database they came from and the results summary with the assessment\n"
    "                      figures and their dilution; the desktop program opens it\n"
    "  --open FILE         computes the simulation of a document instead, from the document\n"
    "                      alone: no database is opened, and --chemical, --plant, --inflow,\n"
    "                      --id, --comments and --db are not given (--dilution replaces the\n"
    "                      document's dilution). Its values pass the entry\n"
    "                      rules of the dialogs; results that differ from those the document\n"
    "                      saved are listed on standard error. With --save, the new document\n"
    "                      keeps the sources of the one opened\n"
    "Options of batch:\n"
    "  --inflow G_PER_M3   as for run\n"
    "  --dilution F        as for run (default 10)\n"
    "  --chemical NAME     a stored chemical; may be given several times; every stored chemical\n"
    "                      when none is given\n"
    "  --plant NAME        a stored plant; may be given several times; every stored plant when\n"
    "                      none is given\n"
    "  --out FILE          the batch file (CSV, UTF-8): chemical,plant,status and the results\n"
    "                      biodegradation_pct, volatilization_pct, sludge_removal_pct (sums over\n"
    "                      the tanks), effluent_pct, total_removed_pct, effluent_g_h, the\n"
    "                      assessment figures effluent_ug_l, sludge_mg_kg_vss (empty when the\n"
    "                      plant wastes no sludge), receiving_ug_l, then the run's inflow_g_m3\n"
    "                      and dilution; one row per pair, chemicals in table order, for each\n"
    "                      the plants in table order; status is ok or the sentence why the pair\n"
    "                      was not computed (its result and figure cells empty); the last\n"
    "                      column, warnings, holds the pair's plausibility warnings\n"
    "Options of uncertainty:\n"
    "  --chemical, --plant, --inflow   as for run\n"
    "  --samples N         samples to compute (default 10000, at most 10000000)\n"
    "  --seed S            the seed of the random draws (default 1); the same seed gives the\n"
    "                      same files for any number of threads\n"
    "  --lhs               Latin hypercube sampling instead of plain random draws\n"
    "  --spreads FILE      CSV lines field,distribution,p1,p2 that replace default spreads;\n"
    "                      field is a database column (logKow, HalfLife_h(Aeration), MTC Liquid,\n"
    "                      Area (Tank 0), ...); distribution fixed, normal (p1 relative sd; sd\n"
    "                      in log units for logKow), lognormal (p1 geometric sd) or uniform (p1\n"
    "                      low, p2 high)\n"
    "  --out FILE          summary (CSV): result,deterministic,mean,sd,p5,p25,p50,p75,p95,failed\n"
    "  --sensitivity FILE  Spearman rank correlations (CSV): input,result,spearman\n"
    "  --samples-out FILE  every sample (CSV): sample, the varied inputs, the six results\n"
    "  --pdf FILE          a report of the summary, histograms and the tornado chart\n"
    "  Default spreads: half-lives log-normal (geometric sd 3); solubility, vapour pressure and\n"
    "  partition coefficients log-normal (2); logKow normal (0.3 log units); mass transfer\n"
    "  coefficients log-normal (1.5); flows normal (10 %); solids, biosolids fraction and\n"
    "  aeration rate normal (20 %); molar mass, temperature and tank sizes fixed. A drawn value\n"
    "  outside the entry rules is drawn again within them. HelpFiles/Analysis.rtf says why.\n"
    "  Shared factors: all half-lives of the chemical (those a Ready Test result gives too) are\n"
    "  multiplied by one log-normal factor per sample (geometric sd 3), as they describe one\n"
    "  biodegradability; the line HalfLives in the spreads file sets that factor's distribution\n"
    "  (fixed: the half-lives do not vary). In an aerated tank the biosolids fraction and the\n"
    "  outflow VSS concentration describe one mixed liquor and share one normal factor (20 %).\n"
    "  A spreads line for one of these inputs varies that input alone. A half-life of 1E+11 h\n"
    "  (no degradation) is never varied.\n"
    "  Files: numbers in at most 7 significant digits (the results are single precision).\n"
    "Checks of a computed plant (run, batch, uncertainty): a tank sending out more than 5 %\n"
    "  more VSS than it receives; a hydraulic retention time outside the usual range of its\n"
    "  tank type (Primary 0.5 to 6 h, Aeration 1 to 48 h, Settling 0.5 to 8 h, Lagoon - A 1\n"
    "  to 30 d, Lagoon - F 5 to 180 d); a sludge age of an aeration vessel and the tanks after\n"
    "  it outside 2 to 50 d; a dissolved concentration in a tank above the influent's. They\n"
    "  are warnings, never refusals: \"warning:\" lines on the standard error (batch: the\n"
    "  count of pairs with warnings), and the last column of a batch file, warnings, lists\n"
    "  a pair's warnings separated by \";\" (empty when none).\n"
    "Options of compare (fendra-cli compare A.fendra B.fendra [...]):\n"
    "  --out FILE          the comparison (CSV, UTF-8): field,unit and a column per document,\n"
    "                      headed by its file name without .fendra; a row per field, the inputs\n"
    "                      that differ between the documents first, then the inputs they share,\n"
    "                      then the results (removal per route in % and g/h, effluent, influent,\n"
    "                      effluent concentration, concentration in the wasted sludge per kg VSS,\n"
    "                      dilution factor, receiving-water concentration); a field that a\n"
    "                      simulation does not have is empty\n"
    "  --dilution F        the dilution of the effluent in the receiving water (default 10, at\n"
    "                      least 1)\n"
    "  --difference KIND   adds to each document after the first its difference to the first:\n"
    "                      absolute (in the row's unit) or relative (in % of the first)\n"
    "  Each document's values pass the entry rules of the dialogs; its results are computed\n"
    "  again, not taken from the document.\n"
    "Options of batch and uncertainty:\n"
    "  --threads N         worker threads (default: every core); results never depend on it\n"
    "Option of every command:\n"
    "  --db FILE           the model database; by default DataFiles/dbFendra.mdb beside the\n"
    "                      program when it is there and writable, else dbFendra.mdb in the\n"
    "                      user's data folder, made from the shipped database on first start.\n"
    "                      A missing --db file is reported, never created. A command that only\n"
    "                      reads leaves the file byte for byte as it was; only when an earlier\n"
    "                      change was interrupted (its journal is still there) does it first\n"
    "                      undo that change, if the file may be written, and say so.\n"
    "Options may also be written as --name=value; each option may be given once.\n"
    "Input files (the import file, the spreads file) must be regular files of at most 256 MB.\n"
    "\n"
    "Exit codes:\n"
    "  0  done (batch: the file was written, even when some of its pairs failed)\n"
    "  2  the command line is wrong (the usage is printed), or an output would replace the\n"
    "     database, an input, another output of the run or something that is not a file, or\n"
    "     the spreads file is refused (its line is named), or an input file (the import file,\n"
    "     the spreads file) is not a regular file or is larger than 256 MB, or the simulation\n"
    "     document of --open cannot be read: not a file, malformed JSON (its line and column\n"
    "     are named), not a simulation document, a newer format, a key missing or unknown\n"
    "     (compare: the same for each of its documents)\n"
    "  3  the chemical or the plant is not stored (stored names containing the text are listed)\n"
    "  4  the database file is missing, is not a model database or cannot be read (a damaged\n"
    "     file is reported, never listed short; a file whose interrupted change cannot be\n"
    "     undone here is read again after its next change)\n"
    "  5  a stored value (or a value of the document of --open) breaks the entry rules of the\n"
    "     chemical, plant or inflow dialog, or the computation could not finish (the field,\n"
    "     tank and value or the reason is printed)\n"
    "  6  an output file (the simulation file, the document, the report or another) could not be\n"
    "     written, or import could not store into the database (the system's reason is printed,\n"
    "     e.g. a full disk or a file size limit); an old file of that name is left as it was, no\n"
    "     temporary file is left, nothing is stored\n"
    "  7  the database file is in use by another program (it holds a lock); try again\n"
    "  8  import refused rows of the file (each is printed); nothing was stored\n"
    "  130, 143  interrupted (SIGINT, SIGTERM): the file being written is removed and a line\n"
    "     says what was not written or stored\n";

// Option names as the command table writes them, without "--".
using Names = std::vector<const char*>;

bool named(const Names& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const char* n) { return name == QLatin1String(n); });
}

// The positional arguments of a command: none, a table (chemicals or plants), or a table and a
// file.
enum class Arguments { None, Table, TableAndFile, Documents };

// A command line as read against its command's row.
struct CommandLine {
    QStringList positional;
    QMap<QString, QString> options;      // the last value of each option
    QMap<QString, QStringList> repeated; // every value of each option, in the order given
    QStringList flags;                   // options without a value that were given
    QString error;                       // set when the line cannot be read
    bool help = false;                   // --help given as an option
    TableTransfer::Table table = TableTransfer::Table::Chemicals; // the table argument, if any

    bool given(const char* name) const { return options.contains(QLatin1String(name)); }
    QString value(const char* name) const { return options.value(QLatin1String(name)); }
    // The value of an option that may be left out.
    std::optional<QString> optional(const char* name) const
    {
        return given(name) ? std::optional(value(name)) : std::nullopt;
    }
    bool flag(const char* name) const { return flags.contains(QLatin1String(name)); }
};

// What a command works with: its read command line and the program's side of the call.
struct Call {
    const CommandLine& line;
    const QString& appDir;
    QTextStream& out;
    QTextStream& err;
    const ReportWriters& writers;
};

// One row of the command table. Every command also takes --db FILE and --help; the shared
// reading, the help and the usage errors come from the row, the rest is the handler's.
struct Command {
    const char* name;
    Arguments arguments = Arguments::None;
    Names options = {};    // options with a value
    Names flags = {};      // options without one
    Names repeatable = {}; // options that may be given more than once
    Names required = {};   // options that must be given
    const char* usage = "";
    int (*handler)(const Call& call) = nullptr;
};

std::span<const Command> commands();

QString usageText()
{
    QString text = QStringLiteral("Usage:\n");
    for (const Command& command : commands())
        text += QLatin1String(command.usage);
    return text + QStringLiteral("  fendra-cli --help | --version\n");
}

// The help, with the model database that a command without --db would use.
int help(QTextStream& out, const QString& appDir)
{
    const AppFolders::DatabaseChoice database =
        AppFolders::chooseDatabase(appDir, AppFolders::userDataFolder(), {});
    out << HelpText << '\n'
        << AppFolders::describe(database) << "\n\n"
        << usageText() << '\n'
        << modGeneral::LicenceSentence() << '\n';
    return ExitOk;
}

int usageError(QTextStream& err, const QString& message)
{
    err << "fendra-cli: " << message << "\n\n" << usageText();
    return ExitUsage;
}

// Reports a failure in one line and returns its exit code.
int failure(QTextStream& err, const QString& message, int code)
{
    err << "fendra-cli: " << message << '\n';
    return code;
}

// Reads the arguments after the command name. --help anywhere before a mistake asks for the help;
// an option the row does not know, an option without its value and an option given twice that
// may not repeat are errors.
CommandLine parse(const QStringList& arguments, const Command& command)
{
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!arg.startsWith(QStringLiteral("--"))) {
            line.positional << arg;
            continue;
        }
        QString name = arg.mid(2);
        if (name == QStringLiteral("help")) {
            line.help = true;
            continue;
        }
        if (named(command.flags, name)) {
            line.flags << name;
            continue;
        }
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            line.error = QStringLiteral("The option %1 needs a value.").arg(arg);
            return line;
        }
        if (name != QStringLiteral("db") && !named(command.options, name)) {
            line.error = QStringLiteral("Unknown option --%1.").arg(name);
            return line;
        }
        if (line.options.contains(name) && !named(command.repeatable, name)) {
            line.error = QStringLiteral("The option --%1 is given twice.").arg(name);
            return line;
        }
        line.options[name] = value;
        line.repeated[name] << value;
    }
    return line;
}

// The positional arguments against the row: their number, then the table they name. "" or the
// usage error.
QString checkArguments(const Command& command, CommandLine& line)
{
    const QString name = QLatin1String(command.name);
    switch (command.arguments) {
    case Arguments::None:
        if (line.positional.isEmpty())
            return {};
        return QStringLiteral("%1 takes options only, not \"%2\".").arg(name, line.positional[0]);
    case Arguments::Table:
        if (line.positional.size() != 1)
            return QStringLiteral("%1 needs one of: chemicals, plants.").arg(name);
        break;
    case Arguments::TableAndFile:
        if (line.positional.size() != 2)
            return QStringLiteral("%1 needs chemicals or plants and a file.").arg(name);
        break;
    case Arguments::Documents:
        if (line.positional.size() < modCompareTable::LeastSimulations ||
            line.positional.size() > modCompareTable::MostSimulations)
            return QStringLiteral("%1 needs %2 to %3 simulation documents, not %4.")
                .arg(name)
                .arg(modCompareTable::LeastSimulations)
                .arg(modCompareTable::MostSimulations)
                .arg(line.positional.size());
        return {};
    }
    const QString& table = line.positional[0];
    if (table == QStringLiteral("chemicals"))
        line.table = TableTransfer::Table::Chemicals;
    else if (table == QStringLiteral("plants"))
        line.table = TableTransfer::Table::Plants;
    else
        return QStringLiteral("%1 knows chemicals and plants, not \"%2\".").arg(name, table);
    return {};
}

// The shared preamble of every command, driven by its row: --help, the usage errors of the line,
// its positional arguments and its required options; then the command's handler.
int runCommand(const Command& command, const QStringList& arguments, const QString& appDir,
               QTextStream& out, QTextStream& err, const ReportWriters& writers)
{
    CommandLine line = parse(arguments, command);
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (const QString wrong = checkArguments(command, line); !wrong.isEmpty())
        return usageError(err, wrong);
    for (const char* required : command.required) {
        if (!line.given(required))
            return usageError(err, QStringLiteral("%1 needs --%2.")
                                       .arg(QLatin1String(command.name), QLatin1String(required)));
    }
    return command.handler({line, appDir, out, err, writers});
}

// A stored name on one line: control characters (and the Unicode line and paragraph
// separators) are written as escapes, \n, \r, \t or \xHH, \uHHHH.
QString oneLine(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            text += QStringLiteral("\\n");
        else if (u == u'\r')
            text += QStringLiteral("\\r");
        else if (u == u'\t')
            text += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            text += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            text += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

// Reports a database failure; a file that another program holds has its own exit code.
int databaseFailure(QTextStream& err, const DbStatus& status)
{
    return failure(err, status.message, status.busy ? ExitDatabaseBusy : ExitDatabase);
}

// Read: for reading only. Store: to change, an older layout upgraded first. Check: to check a
// change that is not made (a dry run), an older layout read as it is.
enum class Access { Read, Store, Check };

// Opens the database named by --db or the user's model database (beside the program, or their
// own copy, made from the shipped database on first start). It never creates a --db file; for
// Access::Read it never changes the file it reads. Returns ExitOk or the exit code of the failure.
int openDatabase(ModelDatabase& db, const Call& call, Access access = Access::Read)
{
    QString problem;
    const QString path =
        AppFolders::modelDatabase(call.appDir, call.line.value("db"), &problem).path;
    if (!problem.isEmpty())
        return failure(call.err, problem, ExitDatabase);
    if (!QFileInfo::exists(path))
        return failure(call.err, QStringLiteral("The model database %1 does not exist.").arg(path),
                       ExitDatabase);
    const DbStatus status = access == Access::Read
                                ? db.openReadOnly(path)
                                : db.open(path, nullptr, access == Access::Store);
    if (!db.notice().isEmpty())
        call.err << "fendra-cli: " << db.notice() << '\n';
    return status.ok ? ExitOk : databaseFailure(call.err, status);
}

// Reports a name that is not stored, with the stored names that contain the given text.
int notFound(QTextStream& err, const char* what, const QString& name, const QStringList& stored,
             const QString& dbPath)
{
    err << "fendra-cli: No " << what << " named \"" << name << "\" is stored in " << dbPath
        << ".\n";
    const QString folded = name.toCaseFolded();
    QStringList near;
    for (const QString& s : stored) {
        if (s.toCaseFolded().contains(folded))
            near << s;
    }
    if (near.isEmpty()) {
        err << "No stored " << what << " name contains \"" << name << "\".\n";
    } else {
        err << "Stored " << what << " names that contain \"" << name << "\":\n";
        for (const QString& s : near)
            err << "  " << oneLine(s) << '\n';
    }
    return ExitNotFound;
}

// The stored names of a table, in table order.
DbRead<QStringList> storedNames(ModelDatabase& db, TableTransfer::Table table)
{
    return table == TableTransfer::Table::Chemicals ? modDBChemOps::ChemicalNames(db)
                                                    : modDBTreatOps::SystemNames(db);
}

int list(const Call& call)
{
    ModelDatabase db;
    if (const int failed = openDatabase(db, call))
        return failed;
    const DbRead<QStringList> names = storedNames(db, call.line.table);
    if (!names.status.ok)
        return databaseFailure(call.err, names.status);
    for (const QString& name : names.value)
        call.out << oneLine(name) << '\n';
    return ExitOk;
}

// The inflow concentration, checked as the entry field of the inflow dialog checks it.
std::optional<float> readInflow(const QString& text, QString& problem)
{
    double value = 0;
    const QString quoted = u'"' + text + u'"';
    switch (NumberText::CheckEntryText(text, InputFields::EntryRule::Positive, &value)) {
    case NumberText::EntryCheck::Passed:
        return static_cast<float>(value);
    case NumberText::EntryCheck::Empty:
        problem = QStringLiteral("The inflow concentration is empty.");
        break;
    case NumberText::EntryCheck::NotANumber:
        problem = QStringLiteral("The inflow concentration %1 is not a number.").arg(quoted);
        break;
    case NumberText::EntryCheck::Overflow:
    case NumberText::EntryCheck::OutOfRange:
        problem = QStringLiteral("The inflow concentration %1 is outside 1E-38 to 1E+38 g/m\u00B3.")
                      .arg(quoted);
        break;
    case NumberText::EntryCheck::Negative:
        problem = QStringLiteral("The inflow concentration %1 must not be negative.").arg(quoted);
        break;
    case NumberText::EntryCheck::Zero:
    case NumberText::EntryCheck::NotFraction:
        problem = QStringLiteral("The inflow concentration %1 must be above zero.").arg(quoted);
        break;
    }
    return std::nullopt;
}

// The dilution factor of --dilution, when given; false (with problem set) when it is refused.
bool readDilution(const CommandLine& line, std::optional<float>& dilution, QString& problem)
{
    dilution.reset();
    if (!line.given("dilution"))
        return true;
    dilution = AssessmentText::ReadDilution(line.value("dilution"), problem);
    if (!dilution)
        problem = QStringLiteral("--dilution: ") + problem;
    return bool(dilution);
}

void setGeneralTexts(GeneralValues& general)
{
    modGeneral::SetVersionTexts(general);
    modGeneral::SetUnitSigns(general);
}

QString cell(const QString& text, int width = 16)
{
    return text.leftJustified(width);
}

QString number(float value)
{
    return cell(NumberText::FormatForDisplay(value));
}

void writeSummary(const SimulationState& s, QTextStream& out)
{
    const PlantRecord& plant = s.Plant;
    const MassBalanceTotals& t = s.Totals;
    const int tanks = plant.NumberOfTanks;
    const QString label = QStringLiteral("  %1");

    out << "Simulation: " << QString::fromStdString(s.General.SimID) << '\n';
    out << "Computed: " << modSaveCode::ShortDateText(s.General) << ' '
        << QString::fromStdString(s.General.SimTime) << '\n';
    out << "Chemical: " << QString::fromStdString(s.Chemical.Name) << " (type " << s.Chemical.Type
        << ")\n";
    out << "Treatment plant: " << QString::fromStdString(plant.Name) << " (" << tanks
        << (tanks == 1 ? " tank" : " tanks") << ")\n";
    out << "Inflow concentration: " << NumberText::FormatForDisplay(t.InflowChemConc_gm3)
        << " g/m\u00B3\n\n";

    out << cell(QStringLiteral("Overall mass balance"), 24) << cell(QStringLiteral("g/h"))
        << cell(QStringLiteral("mol/h")) << "%\n";
    const struct {
        const char* name;
        float gh, molh, pct;
    } totals[] = {
        {"Influent", t.Influent_gh, t.Influent_molh, t.Influent_pct},
        {"Effluent", t.Effluent_gh, t.Effluent_molh, t.Effluent_pct},
        {"Total removed", plant.TotalLosses_gh, plant.TotalLosses_molh, plant.TotalLosses_pct},
    };
    for (const auto& row : totals) {
        out << cell(label.arg(QString::fromLatin1(row.name)), 24) << number(row.gh)
            << number(row.molh) << NumberText::FormatForDisplay(row.pct) << '\n';
    }

    out << "\nAssessment figures\n";
    for (const AssessmentText::Row& row :
         AssessmentText::Rows(modAssessment::Compute(plant, t, s.Dilution)))
        out << cell(label.arg(row.caption), 34) << row.value << '\n';

    using Field = float TankRecord::*;
    const auto removal = [&](const char* unit, Field bio, Field sludge, Field volat, Field all) {
        out << '\n'
            << cell(QStringLiteral("Removal by tank, %1").arg(QString::fromLatin1(unit)), 24);
        for (int i = 0; i < tanks; ++i)
            out << cell(QStringLiteral("Tank %1").arg(i + 1));
        out << '\n' << cell(QString(), 24);
        for (int i = 0; i < tanks; ++i) {
            const int type = plant.Tanks[i].Type;
            out << cell(type >= 0 && type < NumberOfTankTypes
                            ? QString::fromLatin1(TankTypeNames[type])
                            : QString());
        }
        out << '\n';
        const std::pair<const char*, Field> rows[] = {{"Biodegradation", bio},
                                                      {"Sludge removal", sludge},
                                                      {"Volatilization", volat},
                                                      {"Overall losses", all}};
        for (const auto& [name, field] : rows) {
            out << cell(label.arg(QString::fromLatin1(name)), 24);
            for (int i = 0; i < tanks; ++i)
                out << number(plant.Tanks[i].*field);
            out << '\n';
        }
    };
    removal("g/h", &TankRecord::Biodegradation_gh, &TankRecord::RemoveFlux_gh,
            &TankRecord::Volatilization_gh, &TankRecord::Losses_gh);
    removal("%", &TankRecord::Biodegradation_pct, &TankRecord::SludgeRemoval_pct,
            &TankRecord::Volatilization_pct, &TankRecord::Losses_pct);
}

// The summary with the blanks that pad the last column of a line taken off.
void printSummary(const SimulationState& s, QTextStream& out)
{
    QString text;
    QTextStream stream(&text);
    writeSummary(s, stream);
    stream.flush();
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        qsizetype end = lines[i].size();
        while (end > 0 && lines[i][end - 1] == u' ')
            --end;
        out << QStringView(lines[i]).left(end) << '\n';
    }
}

// Reads the --pages list; an unknown or empty choice is an error.
bool readPages(const QString& text, ReportPages& pages, QString& problem)
{
    pages = {false, false, false};
    for (const QString& part : text.split(u',')) {
        const QString name = part.trimmed().toLower();
        if (name == QStringLiteral("tables"))
            pages.tables = true;
        else if (name == QStringLiteral("diagrams"))
            pages.diagrams = true;
        else if (name == QStringLiteral("charts"))
            pages.charts = true;
        else {
            problem = QStringLiteral("--pages takes tables, diagrams and charts, not \"%1\".")
                          .arg(part.trimmed());
            return false;
        }
    }
    return true;
}

// Reads the whole of an input file into bytes; "" or the sentence that refuses it (see
// InputFile::Read).
QString readInput(const QString& path, const QString& what, QByteArray& bytes)
{
    return InputFile::Read(path, what, bytes);
}

// An output of a command: the option that names its file and what the file is.
struct Output {
    const char* option;
    const char* what;
};

// Refuses, before anything is read or written, outputs that would replace the database or an
// input file, share a file with another output or replace something that is not a regular file.
// Only the outputs given on the command line are checked.
bool checkOutputs(const Call& call, std::initializer_list<Output> outputs)
{
    QList<modFileWriter::Target> targets;
    for (const Output& o : outputs) {
        if (call.line.given(o.option))
            targets.append({call.line.value(o.option), QString::fromLatin1(o.what)});
    }
    // An input is never also an output: the spreads file is read after the outputs are checked.
    QList<modFileWriter::Target> inputs;
    if (call.line.given("spreads"))
        inputs.append({call.line.value("spreads"), QStringLiteral("spreads file")});
    if (call.line.given("open"))
        inputs.append({call.line.value("open"), QStringLiteral("simulation document")});
    const modFileWriter::WriteResult checked = modFileWriter::CheckTargets(
        targets,
        AppFolders::chooseDatabase(call.appDir, AppFolders::userDataFolder(), call.line.value("db"))
            .path,
        inputs);
    if (checked.ok)
        return true;
    failure(call.err, checked.message, ExitUsage);
    return false;
}

// The chemical and the plant that run and uncertainty compute, by their stored names, and the
// inflow concentration.
struct Pair {
    QString chemical;
    QString plant;
    float inflow = 0;
};

// The checks that run and uncertainty share after their own: a PDF writer when a PDF is asked
// for, the inflow, then the outputs against the database and each other.
int readPair(const Call& call, bool canWritePdf, std::initializer_list<Output> outputs, Pair& pair)
{
    if (call.line.given("pdf") && !canWritePdf)
        return usageError(call.err,
                          QStringLiteral("This build of fendra-cli cannot write reports."));
    QString problem;
    const std::optional<float> inflow = readInflow(call.line.value("inflow"), problem);
    if (!inflow)
        return usageError(call.err, problem);
    if (!checkOutputs(call, outputs))
        return ExitUsage;
    pair = {call.line.value("chemical"), call.line.value("plant"), *inflow};
    return ExitOk;
}

// Reports a stored entry that cannot be computed and why.
int notComputed(QTextStream& err, const char* what, const QString& name, const QString& why)
{
    err << "fendra-cli: The stored " << what << " \"" << name << "\" cannot be computed: " << why
        << '\n';
    return ExitNotComputed;
}

// Opens the database for reading, loads the named chemical and plant and prepares them for the
// computation; ExitOk or the exit code of the failure, which is reported.
int loadPrepared(const Call& call, const Pair& pair, ChemicalRecord& preparedChemical,
                 PlantRecord& preparedPlant, QString* databasePath = nullptr)
{
    ModelDatabase db;
    if (const int failed = openDatabase(db, call))
        return failed;
    if (databasePath)
        *databasePath = db.path();
    using StoredInputs::Refusal;
    StoredInputs::Loaded<ChemicalRecord> chemical = StoredInputs::LoadChemical(db, pair.chemical);
    if (chemical.refusal == Refusal::StoredValue)
        return notComputed(call.err, "chemical", pair.chemical, chemical.status.message);
    if (chemical.refusal == Refusal::Database)
        return databaseFailure(call.err, chemical.status);
    StoredInputs::Loaded<PlantRecord> plant;
    if (chemical.refusal != Refusal::NotStored) {
        plant = StoredInputs::LoadPlant(db, pair.plant);
        if (plant.refusal == Refusal::StoredValue)
            return notComputed(call.err, "treatment plant", pair.plant, plant.status.message);
        if (plant.refusal == Refusal::Database)
            return databaseFailure(call.err, plant.status);
    }
    if (chemical.refusal == Refusal::NotStored || plant.refusal == Refusal::NotStored) {
        const bool chem = chemical.refusal == Refusal::NotStored;
        const DbRead<QStringList> stored =
            storedNames(db, chem ? TableTransfer::Table::Chemicals : TableTransfer::Table::Plants);
        if (!stored.status.ok)
            return databaseFailure(call.err, stored.status);
        return notFound(call.err, chem ? "chemical" : "treatment plant",
                        chem ? pair.chemical : pair.plant, stored.value, db.path());
    }
    // A stored value that fails the entry rules is reported and nothing is computed.
    if (!chemical.prepared.ready())
        return notComputed(call.err, "chemical",
                           QString::fromStdString(chemical.prepared.record.Name),
                           QString::fromStdString(chemical.prepared.problem));
    if (!plant.prepared.ready())
        return notComputed(call.err, "treatment plant",
                           QString::fromStdString(plant.prepared.record.Name),
                           QString::fromStdString(plant.prepared.problem));
    preparedChemical = std::move(chemical.prepared.record);
    preparedPlant = std::move(plant.prepared.record);
    return ExitOk;
}

// A whole number option within limits, or its default when not given.
bool readCount(const CommandLine& line, const char* name, quint64 fallback, quint64 low,
               quint64 high, quint64& value, QString& problem)
{
    value = fallback;
    if (!line.given(name))
        return true;
    const QString text = line.value(name);
    bool ok = false;
    value = text.toULongLong(&ok);
    if (!ok || value < low || value > high) {
        problem = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\".")
                      .arg(QLatin1String(name))
                      .arg(low)
                      .arg(high)
                      .arg(text);
        return false;
    }
    return true;
}

// What run is asked for, every option checked.
struct RunRequest {
    Pair pair;
    QString id;
    QString comments;
    std::optional<QString> open;   // the simulation document computed instead of stored entries
    std::optional<QString> csv;    // the simulation file
    std::optional<QString> pdf;    // the printed report
    std::optional<QString> save;   // the simulation document written
    std::optional<float> dilution; // --dilution; the default or the document's when not given
    ReportPages pages;
    modSaveCode::FileEncoding encoding = modSaveCode::FileEncoding::Windows1252;
    // Filled when the simulation is loaded: where its chemical and plant came from and, for a
    // document, the results it saved.
    modSimDocument::Sources sources;
    std::optional<modSimDocument::Results> savedResults;
};

int readRunRequest(const Call& call, RunRequest& request)
{
    const CommandLine& line = call.line;
    QString problem;
    if (line.given("pages")) {
        if (!line.given("pdf"))
            return usageError(call.err, QStringLiteral("--pages goes with --pdf."));
        if (!readPages(line.value("pages"), request.pages, problem))
            return usageError(call.err, problem);
    }
    const std::initializer_list<Output> outputs = {
        {"csv", "simulation file"}, {"pdf", "PDF file"}, {"save", "simulation document"}};
    if (line.given("open")) {
        // The document holds the whole simulation; nothing else may claim to give part of it.
        for (const char* option : {"chemical", "plant", "inflow", "id", "comments", "db"}) {
            if (line.given(option))
                return usageError(call.err,
                                  QStringLiteral("--%1 does not go with --open: the simulation "
                                                 "document holds the whole simulation.")
                                      .arg(QLatin1String(option)));
        }
        if (line.given("pdf") && !call.writers.simulation)
            return usageError(call.err,
                              QStringLiteral("This build of fendra-cli cannot write reports."));
        if (!checkOutputs(call, outputs))
            return ExitUsage;
        request.open = line.value("open");
    } else {
        for (const char* required : {"chemical", "plant", "inflow"}) {
            if (!line.given(required))
                return usageError(call.err,
                                  QStringLiteral("run needs --%1.").arg(QLatin1String(required)));
        }
        if (const int failed = readPair(call, bool(call.writers.simulation), outputs, request.pair))
            return failed;
        request.id = line.value("id");
        request.comments = line.value("comments");
    }
    request.csv = line.optional("csv");
    request.pdf = line.optional("pdf");
    if (line.given("encoding")) {
        if (!request.csv)
            return usageError(call.err, QStringLiteral("--encoding goes with --csv."));
        const QString set = line.value("encoding").toLower();
        if (set == QLatin1String("utf-8"))
            request.encoding = modSaveCode::FileEncoding::Utf8;
        else if (set != QLatin1String("windows-1252"))
            return usageError(call.err, QStringLiteral("--encoding is windows-1252 or utf-8, not "
                                                       "\"%1\".")
                                            .arg(line.value("encoding")));
    }
    request.save = line.optional("save");
    if (!readDilution(line, request.dilution, problem))
        return usageError(call.err, problem);
    return ExitOk;
}

// The simulation of a document, ready to compute; no database is opened.
int loadDocument(const Call& call, RunRequest& request, SimulationState& state)
{
    const modSimDocument::ReadResult read = modSimDocument::ReadFile(*request.open);
    if (!read.status.ok) {
        const bool impossible = read.status.refusal == modSimDocument::Refusal::ImpossibleValue;
        return failure(call.err,
                       QStringLiteral("The simulation document %1 cannot be %2: %3")
                           .arg(*request.open,
                                impossible ? QStringLiteral("computed") : QStringLiteral("read"),
                                read.status.message),
                       impossible ? ExitNotComputed : ExitUsage);
    }
    setGeneralTexts(state.General);
    modSimDocument::Restore(read.document, state);
    if (request.dilution)
        state.Dilution = *request.dilution;
    request.sources = read.document.sources;
    request.savedResults = read.document.results;
    return ExitOk;
}

// The simulation of the request from the stored chemical and plant, or from its document, ready
// to compute.
int loadSimulation(const Call& call, RunRequest& request, SimulationState& state)
{
    if (request.open)
        return loadDocument(call, request, state);
    QString databasePath;
    if (const int failed =
            loadPrepared(call, request.pair, state.Chemical, state.Plant, &databasePath))
        return failed;
    setGeneralTexts(state.General);
    state.General.SimID = request.id.toStdString();
    state.General.Comments = request.comments.toStdString();
    state.Totals.InflowChemConc_gm3 = request.pair.inflow;
    state.Dilution = request.dilution.value_or(float(modAssessment::DefaultDilution));
    // Both were loaded from their stored rows by their exact names.
    request.sources = {databasePath, modSimDocument::StoredState::SameAsStored,
                       modSimDocument::StoredState::SameAsStored};
    return ExitOk;
}

// Lists on err the results that differ from those a document saved.
void reportDifferences(const Call& call, const modSimDocument::Results& saved,
                       const SimulationState& state)
{
    // The figures are compared at the dilution the document saved, which --dilution may replace.
    const double dilution = saved.figures ? saved.figures->Dilution : state.Dilution;
    const std::vector<modSimDocument::Difference> differences = modSimDocument::CompareResults(
        saved, modSimDocument::ResultsOf(state.Plant, state.Totals, dilution));
    if (differences.empty())
        return;
    call.err << "fendra-cli: The results differ from those saved in the document (an older "
                "program or a changed model):\n";
    for (const modSimDocument::Difference& d : differences)
        call.err << "  " << d.what << ": saved " << NumberText::FormatForDisplay(d.saved)
                 << ", now " << NumberText::FormatForDisplay(d.now) << '\n';
}

// The plausibility warnings of a computed plant, one "warning:" line each on the error stream,
// after what the output stream holds so far.
void printWarnings(const Call& call, const std::vector<std::string>& warnings)
{
    if (warnings.empty())
        return;
    call.out.flush();
    for (const std::string& w : warnings)
        call.err << "warning: " << QString::fromStdString(w) << '\n';
    call.err.flush();
}

// Computes the simulation, prints its summary and writes the files asked for.
int computeSimulation(const Call& call, const RunRequest& request, SimulationState& state)
{
    const modFendraCalcs::ComputeResult result = modFendraCalcs::ComputeSimulation(
        state.Chemical, state.Plant, state.Totals, state.General.ReadyTestHalfLives);
    if (!result.ok)
        return failure(call.err,
                       QStringLiteral("The computation could not finish: ") +
                           QString::fromStdString(result.message),
                       ExitNotComputed);
    modGeneral::StampDateAndTime(state.General);
    printSummary(state, call.out);
    if (request.savedResults)
        reportDifferences(call, *request.savedResults, state);
    printWarnings(call, modPlausibility::Check(state.Plant, state.Totals));

    if (request.csv) {
        const modSaveCode::SaveResult saved =
            modSaveCode::SaveSimulation(*request.csv, state, request.encoding);
        if (!saved.ok) {
            call.out.flush();
            return failure(call.err, saved.message, ExitFileNotWritten);
        }
        call.out << "\nSimulation file written: " << *request.csv << '\n' << Qt::flush;
    }
    if (request.pdf) {
        const QString failed = call.writers.simulation(*request.pdf, state, request.pages);
        if (!failed.isEmpty()) {
            call.out.flush();
            return failure(call.err, failed, ExitFileNotWritten);
        }
        call.out << "\nReport written: " << *request.pdf << '\n' << Qt::flush;
    }
    if (request.save) {
        const modSimDocument::Document document =
            modSimDocument::FromState(state, request.sources, QDateTime::currentDateTime());
        const BasicOutcome<QString> saved = modSimDocument::Save(*request.save, document);
        if (!saved.ok) {
            call.out.flush();
            return failure(call.err, saved.message, ExitFileNotWritten);
        }
        call.out << "\nSimulation document written: " << *request.save << '\n';
    }
    return ExitOk;
}

int run(const Call& call)
{
    RunRequest request;
    SimulationState state;
    if (const int failed = readRunRequest(call, request))
        return failed;
    if (const int failed = loadSimulation(call, request, state))
        return failed;
    // No character of the simulation's texts is lost in silence: a simulation file in
    // Windows-1252 that could not hold them is refused before anything is computed or written.
    if (request.csv && request.encoding == modSaveCode::FileEncoding::Windows1252) {
        const QStringList outside = modSaveCode::OutsideWindows1252(state);
        if (!outside.isEmpty())
            return usageError(
                call.err,
                QStringLiteral("The simulation file's character set, Windows-1252, cannot hold "
                               "these characters of the simulation: %1. Add --encoding utf-8 "
                               "to write it as UTF-8.")
                    .arg(outside.join(QLatin1Char(' '))));
    }
    return computeSimulation(call, request, state);
}

// Writes text as the whole file at path through the checked writer; a failure is reported on
// err with the system's reason.
bool writeWhole(const QString& path, std::string_view text, const char* what, QTextStream& out,
                QTextStream& err)
{
    const modFileWriter::WriteResult written =
        modFileWriter::WriteFile(path, [&text](QIODevice& device) {
            // In slices, so that a failing write stops early.
            constexpr std::size_t slice = std::size_t{1} << 22;
            for (std::size_t at = 0; at < text.size(); at += slice) {
                const qint64 n = static_cast<qint64>(std::min(slice, text.size() - at));
                if (device.write(text.data() + at, n) != n)
                    return false;
            }
            return true;
        });
    if (!written.ok) {
        out.flush();
        err << "fendra-cli: The " << what << ' ' << path
            << " could not be written: " << written.message << '\n';
        return false;
    }
    return true;
}

// writeWhole, then says on out that the file was written.
bool writeText(const QString& path, std::string_view text, const char* what, QTextStream& out,
               QTextStream& err)
{
    if (!writeWhole(path, text, what, out, err))
        return false;
    // At once, so that a program interrupted later has still said which files are complete.
    out << "The " << what << " was written: " << path << '\n' << Qt::flush;
    return true;
}

// The stored names a batch takes, in table order: those asked for, or every one. A name asked
// for that is not stored is reported as run reports it.
std::optional<QStringList> selectNames(const QStringList& stored, const QStringList& asked,
                                       const char* what, const QString& dbPath, QTextStream& err)
{
    if (asked.isEmpty())
        return stored;
    for (const QString& name : asked)
        if (!stored.contains(name)) {
            notFound(err, what, name, stored, dbPath);
            return std::nullopt;
        }
    QStringList selected;
    for (const QString& name : stored)
        if (asked.contains(name) && !selected.contains(name))
            selected << name;
    return selected;
}

// Draws the progress bar of a run while it works.
Analysis::RunControl withProgress(quint64 threads, CliProgress& progress)
{
    Analysis::RunControl control;
    control.threads = static_cast<unsigned>(threads);
    control.progress = [&progress](std::size_t done, std::size_t total) {
        progress.update(done, total);
    };
    return control;
}

QString seconds(double s)
{
    return QString::number(s, 'f', 2) + QStringLiteral(" s");
}

// What batch is asked for, every option checked.
struct BatchRequest {
    float inflow = 0;
    float dilution = float(modAssessment::DefaultDilution);
    quint64 threads = 0; // from 1 to 1024; 0 takes every core
    QString out;
    QStringList chemicals; // as given; none takes every stored chemical
    QStringList plants;
};

int readBatchRequest(const Call& call, BatchRequest& request)
{
    const CommandLine& line = call.line;
    QString problem;
    if (!readCount(line, "threads", 0, 1, 1024, request.threads, problem))
        return usageError(call.err, problem);
    const std::optional<float> inflow = readInflow(line.value("inflow"), problem);
    if (!inflow)
        return usageError(call.err, problem);
    std::optional<float> dilution;
    if (!readDilution(line, dilution, problem))
        return usageError(call.err, problem);
    if (!checkOutputs(call, {{"out", "batch file"}}))
        return ExitUsage;
    request.inflow = *inflow;
    request.dilution = dilution.value_or(request.dilution);
    request.out = line.value("out");
    request.chemicals = line.repeated.value(QStringLiteral("chemical"));
    request.plants = line.repeated.value(QStringLiteral("plant"));
    return ExitOk;
}

// The chemicals and plants of the batch, loaded and prepared as run prepares them.
int loadBatch(const Call& call, const BatchRequest& request, Analysis::BatchInput& input)
{
    ModelDatabase db;
    if (const int failed = openDatabase(db, call))
        return failed;
    const DbRead<QStringList> storedChemicals = modDBChemOps::ChemicalNames(db);
    if (!storedChemicals.status.ok)
        return databaseFailure(call.err, storedChemicals.status);
    const DbRead<QStringList> storedPlants = modDBTreatOps::SystemNames(db);
    if (!storedPlants.status.ok)
        return databaseFailure(call.err, storedPlants.status);
    const std::optional<QStringList> chemicalNames =
        selectNames(storedChemicals.value, request.chemicals, "chemical", db.path(), call.err);
    if (!chemicalNames)
        return ExitNotFound;
    const std::optional<QStringList> plantNames =
        selectNames(storedPlants.value, request.plants, "treatment plant", db.path(), call.err);
    if (!plantNames)
        return ExitNotFound;

    input.inflowConc_gm3 = request.inflow;
    input.dilution = request.dilution;
    // A stored value that is not what its column holds fails its pairs, as one that breaks the
    // entry rules does.
    StoredInputs::Chosen chosen = StoredInputs::Load(db, *chemicalNames, *plantNames);
    if (!chosen.status.ok)
        return databaseFailure(call.err, chosen.status);
    input.chemicals = std::move(chosen.chemicals);
    input.plants = std::move(chosen.plants);
    return ExitOk;
}

// Computes every pair, writes the batch file and prints the count.
int computeBatch(const Call& call, const BatchRequest& request, const Analysis::BatchInput& input,
                 CliProgress& progress)
{
    call.err.flush();
    const Analysis::RunControl control = withProgress(request.threads, progress);
    const Analysis::BatchResult result = modBatch::RunBatch(input, control);
    progress.finish();
    const std::string text = modAnalysisCsv::BatchCsv(input, result, control);
    if (!writeText(request.out, text, "batch file", call.out, call.err))
        return ExitFileNotWritten;
    call.out << result.pairs.size() << " pairs, " << result.failures << " failed, "
             << seconds(progress.seconds()) << '\n';
    std::size_t warned = 0;
    for (const Analysis::PairResult& pair : result.pairs)
        warned += pair.warnings.empty() ? 0 : 1;
    if (warned > 0) {
        call.out.flush();
        call.err << "warning: " << warned << (warned == 1 ? " pair has" : " pairs have")
                 << " plausibility warnings; the warnings column of " << request.out
                 << " names them.\n";
    }
    return ExitOk;
}

int batch(const Call& call)
{
    BatchRequest request;
    if (const int failed = readBatchRequest(call, request))
        return failed;
    CliProgress progress(stderr, "pairs"); // the time printed counts the loading too
    Analysis::BatchInput input;
    if (const int failed = loadBatch(call, request, input))
        return failed;
    return computeBatch(call, request, input, progress);
}

// Reads and checks the spreads file; "" or the sentence that refuses it.
QString readSpreads(const QString& path, std::vector<Analysis::SpreadOverride>& overrides)
{
    QByteArray bytes;
    if (const QString problem = readInput(path, QStringLiteral("spreads file"), bytes);
        !problem.isEmpty())
        return problem;
    const Outcome read = modSpreads::ParseSpreads(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), overrides);
    if (read.ok)
        return {};
    return QStringLiteral("The spreads file %1 is refused. %2")
        .arg(path, QString::fromStdString(read.message));
}

// What uncertainty is asked for, every option checked.
struct UncertaintyRequest {
    Pair pair;
    quint64 samples = 0;
    quint64 seed = 0;
    bool latinHypercube = false;
    quint64 threads = 0; // from 1 to 1024; 0 takes every core
    std::optional<QString> spreads;
    QString out;                        // the summary file
    std::optional<QString> sensitivity; // the rank correlations
    std::optional<QString> samplesOut;  // every sample
    std::optional<QString> pdf;         // the report
};

int readUncertaintyRequest(const Call& call, UncertaintyRequest& request)
{
    const CommandLine& line = call.line;
    QString problem;
    if (!readCount(line, "threads", 0, 1, 1024, request.threads, problem) ||
        !readCount(line, "samples", Analysis::DefaultSamples, 1, Analysis::MaxSamples,
                   request.samples, problem) ||
        !readCount(line, "seed", 1, 0, std::numeric_limits<quint64>::max(), request.seed, problem))
        return usageError(call.err, problem);
    if (const int failed = readPair(call, bool(call.writers.uncertainty),
                                    {{"out", "summary file"},
                                     {"sensitivity", "sensitivity file"},
                                     {"samples-out", "samples file"},
                                     {"pdf", "PDF file"}},
                                    request.pair))
        return failed;
    request.latinHypercube = line.flag("lhs");
    request.spreads = line.optional("spreads");
    request.out = line.value("out");
    request.sensitivity = line.optional("sensitivity");
    request.samplesOut = line.optional("samples-out");
    request.pdf = line.optional("pdf");
    return ExitOk;
}

// The run's inputs: the spreads file, and the stored chemical and plant prepared as run prepares
// them. A spread for a field that does not vary in this pair is reported and left out.
int loadUncertainty(const Call& call, const UncertaintyRequest& request,
                    Analysis::UncertaintyInput& input)
{
    if (request.spreads) {
        const QString problem = readSpreads(*request.spreads, input.overrides);
        if (!problem.isEmpty())
            return failure(call.err, problem, ExitUsage);
    }
    if (const int failed = loadPrepared(call, request.pair, input.chemical, input.plant))
        return failed;
    input.inflowConc_gm3 = request.pair.inflow;
    input.samples = request.samples;
    input.seed = request.seed;
    input.latinHypercube = request.latinHypercube;
    std::vector<std::string> ignored;
    const std::vector<modSpreads::VariedInput> varied =
        modSpreads::VariedInputs(input.chemical, input.plant, input.overrides, &ignored);
    for (const std::string& field : ignored)
        call.err << "fendra-cli: The spreads file names " << QString::fromStdString(field)
                 << ", which is not an input of this chemical and plant; it is left out.\n";
    for (const std::string& warning : modSpreads::SpreadWarnings(varied, input.overrides))
        call.err << "fendra-cli: Warning (spreads file): " << QString::fromStdString(warning)
                 << '\n';
    return ExitOk;
}

// The uncertainty report of a finished run.
int writeUncertaintyReport(const Call& call, const UncertaintyRequest& request,
                           const Analysis::UncertaintyResult& result)
{
    UncertaintyReport report;
    report.result = &result;
    report.chemical = request.pair.chemical;
    report.plant = request.pair.plant;
    report.inflowConc_gm3 = request.pair.inflow;
    report.samples = request.samples;
    report.seed = request.seed;
    report.latinHypercube = request.latinHypercube;
    GeneralValues general;
    modGeneral::SetVersionTexts(general);
    report.versionText = QString::fromStdString(general.VersionText);
    const QString failed = call.writers.uncertainty(*request.pdf, report);
    if (!failed.isEmpty()) {
        call.out.flush();
        return failure(call.err, failed, ExitFileNotWritten);
    }
    call.out << "The report was written: " << *request.pdf << '\n' << Qt::flush;
    return ExitOk;
}

// Draws the samples, writes the files asked for and prints the count.
int computeUncertainty(const Call& call, const UncertaintyRequest& request,
                       const Analysis::UncertaintyInput& input)
{
    CliProgress progress(stderr, "samples");
    call.err.flush();
    const Analysis::RunControl control = withProgress(request.threads, progress);
    // Only what the files asked for is kept: the correlations for the sensitivity file and the
    // report's tornado chart; the samples go to their file while the run goes.
    Analysis::UncertaintyInput asked = input;
    asked.sensitivity = request.sensitivity.has_value() || request.pdf.has_value();
    asked.keepSampleInputs = false;
    asked.keepSampleResults = request.pdf.has_value(); // the report's histograms
    Analysis::UncertaintyResult result;
    modFileWriter::WriteResult samplesWritten;
    if (request.samplesOut) {
        samplesWritten = modFileWriter::WriteFile(*request.samplesOut, [&](QIODevice& device) {
            asked.samplesSink = [&device](std::string_view text) {
                const auto size = static_cast<qint64>(text.size());
                return device.write(text.data(), size) == size;
            };
            result = modUncertainty::RunUncertainty(asked, control);
            return result.finished;
        });
    } else {
        result = modUncertainty::RunUncertainty(asked, control);
    }
    progress.finish();
    if (!result.finished && !result.sinkFailed)
        return failure(call.err,
                       QStringLiteral("The computation could not finish: ") +
                           QString::fromStdString(result.failure),
                       ExitNotComputed);
    if (request.samplesOut && !samplesWritten.ok) {
        call.out.flush();
        call.err << "fendra-cli: The samples file " << *request.samplesOut
                 << " could not be written: " << samplesWritten.message << '\n';
        return ExitFileNotWritten;
    }

    printWarnings(call, result.warnings);
    if (!writeText(request.out, modAnalysisCsv::SummaryCsv(result), "summary file", call.out,
                   call.err))
        return ExitFileNotWritten;
    if (request.sensitivity &&
        !writeText(*request.sensitivity, modAnalysisCsv::SensitivityCsv(result), "sensitivity file",
                   call.out, call.err))
        return ExitFileNotWritten;
    if (request.samplesOut)
        call.out << "The samples file was written: " << *request.samplesOut << '\n';
    if (request.pdf) {
        if (const int failed = writeUncertaintyReport(call, request, result))
            return failed;
    }
    const std::size_t failed = result.summary[0].failed;
    call.out << request.samples << " samples, " << failed << " failed, "
             << seconds(progress.seconds()) << '\n';
    return ExitOk;
}

int uncertainty(const Call& call)
{
    UncertaintyRequest request;
    Analysis::UncertaintyInput input;
    if (const int failed = readUncertaintyRequest(call, request))
        return failed;
    if (const int failed = loadUncertainty(call, request, input))
        return failed;
    return computeUncertainty(call, request, input);
}

int exportTable(const Call& call)
{
    const QString path = call.line.value("out");
    ModelDatabase db;
    if (const int failed = openDatabase(db, call))
        return failed;
    if (!checkOutputs(call, {{"out", "exported table"}}))
        return ExitUsage;
    QByteArray csv;
    int rows = 0;
    const DbStatus status = TableTransfer::ExportTable(db, call.line.table, csv, &rows);
    if (!status.ok)
        return databaseFailure(call.err, status);
    if (!writeWhole(path, std::string_view(csv.constData(), std::size_t(csv.size())),
                    "exported table", call.out, call.err))
        return ExitFileNotWritten;
    call.out << "Exported " << rows << ' ' << call.line.positional[0] << " to " << path << ".\n";
    return ExitOk;
}

// Refused rows, each with its line and column when it has them, then their count.
int reportRefusals(QTextStream& err, const QList<TableTransfer::Refusal>& refusals)
{
    for (const TableTransfer::Refusal& r : refusals)
        err << "fendra-cli: " << TableTransfer::RefusalText(r) << '\n';
    err << "fendra-cli: " << TableTransfer::RefusalSummary(refusals) << '\n';
    return ExitRefusedRows;
}

int importTable(const Call& call)
{
    const QString path = call.line.positional[1];
    QByteArray csv;
    if (const QString problem = readInput(path, QStringLiteral("file"), csv); !problem.isEmpty())
        return failure(call.err, problem, ExitUsage);

    TableTransfer::ImportOptions options;
    options.update = call.line.flag("update");
    options.dryRun = call.line.flag("dry-run");
    // FILE may be another model database, such as the one shipped with the program: its rows
    // that the model database lacks are added, and no stored row is replaced.
    const bool fromDatabase = csv.startsWith(QByteArray("SQLite format 3\0", 16));
    ModelDatabase source;
    if (fromDatabase) {
        if (options.update)
            return usageError(call.err, QStringLiteral("--update does not apply to a model "
                                                       "database: only the rows the model "
                                                       "database lacks are added from it."));
        csv.clear();
        if (const DbStatus opened = source.openReadOnly(path); !opened.ok)
            return databaseFailure(call.err, opened);
    }

    ModelDatabase db;
    // A dry run changes nothing, not even the layout of an older file.
    if (const int failed = openDatabase(db, call, options.dryRun ? Access::Check : Access::Store))
        return failed;
    TableTransfer::ImportResult result;
    bool sizeLimit = false;
    {
        const CliSignals::DatabaseChange changing;
        result = fromDatabase
                     ? TableTransfer::AddMissingRows(db, source, call.line.table, options.dryRun)
                     : TableTransfer::ImportTable(db, call.line.table, csv, options);
        sizeLimit = changing.passedSizeLimit();
    }
    if (!result.status.ok) {
        // A change that could not be made or stored (a read-only file, a full disk, a size
        // limit) is a failure to write; a file that cannot be read or is damaged is the
        // database's.
        const int code = result.status.busy                                  ? ExitDatabaseBusy
                         : db.lastFailure() == ModelDatabase::Failure::Write ? ExitFileNotWritten
                                                                             : ExitDatabase;
        // The database names a write past the file size limit only as an I/O error.
        const QString limit =
            sizeLimit
                ? QStringLiteral(" The system's reason: %1.").arg(CliSignals::SizeLimitReason())
                : QString();
        return failure(call.err,
                       result.status.message + limit +
                           QStringLiteral(" Nothing of %1 was stored.").arg(path),
                       code);
    }
    if (!result.refusals.isEmpty())
        return reportRefusals(call.err, result.refusals);
    const QString& what = call.line.positional[0];
    if (fromDatabase && result.added == 0)
        call.out << "The model database " << db.path() << " holds every one of the " << what
                 << " of " << path << "; nothing was added.\n";
    else if (options.dryRun)
        call.out << "Checked " << path << ": " << result.added << ' ' << what
                 << " would be added and " << result.replaced << " replaced in " << db.path()
                 << "; nothing was stored (--dry-run).\n";
    else
        call.out << "Imported " << path << " into " << db.path() << ": " << result.added << ' '
                 << what << " added, " << result.replaced << " replaced.\n";
    return ExitOk;
}

// Computes the documents again and writes them side by side.
int compare(const Call& call)
{
    const CommandLine& line = call.line;
    double dilution = modAssessment::DefaultDilution;
    if (line.given("dilution")) {
        double value = 0;
        if (NumberText::CheckEntryText(line.value("dilution"), InputFields::EntryRule::Positive,
                                       &value) != NumberText::EntryCheck::Passed ||
            value < modAssessment::LeastDilution)
            return usageError(call.err,
                              QStringLiteral("--dilution takes a number of at least 1, not "
                                             "\"%1\".")
                                  .arg(line.value("dilution")));
        dilution = value;
    }
    modCompareTable::Difference difference = modCompareTable::Difference::None;
    if (line.given("difference")) {
        const QString kind = line.value("difference").toLower();
        if (kind == QLatin1String("absolute"))
            difference = modCompareTable::Difference::Absolute;
        else if (kind == QLatin1String("relative"))
            difference = modCompareTable::Difference::Relative;
        else
            return usageError(call.err, QStringLiteral("--difference is absolute or relative, "
                                                       "not \"%1\".")
                                            .arg(line.value("difference")));
    }
    // The documents are inputs: the comparison never replaces one of them, nor the database.
    QList<modFileWriter::Target> inputs;
    for (const QString& path : line.positional)
        inputs.append({path, QStringLiteral("simulation document")});
    const QString out = line.value("out");
    const modFileWriter::WriteResult checked = modFileWriter::CheckTargets(
        {{out, QStringLiteral("comparison file")}},
        AppFolders::chooseDatabase(call.appDir, AppFolders::userDataFolder(), line.value("db"))
            .path,
        inputs);
    if (!checked.ok)
        return failure(call.err, checked.message, ExitUsage);

    std::vector<modCompareTable::Simulation> simulations;
    for (const QString& path : line.positional) {
        const modCompareTable::Computed c = modCompareTable::FromFile(path);
        if (!c.ok)
            return failure(call.err, c.message,
                           c.refusal == modSimDocument::Refusal::Unreadable ? ExitUsage
                                                                            : ExitNotComputed);
        simulations.push_back(c.simulation);
    }
    const modCompareTable::Table table = modCompareTable::Build(simulations, dilution);
    const QByteArray csv = modCompareTable::ToCsv(table, difference);
    if (!writeText(out, std::string_view(csv.constData(), std::size_t(csv.size())),
                   "comparison file", call.out, call.err))
        return ExitFileNotWritten;
    QStringList differing;
    for (int i = 0; i < table.differing; ++i)
        differing << table.rows[std::size_t(i)].field;
    call.out << (differing.isEmpty() ? QStringLiteral("The documents have the same inputs.")
                                     : QStringLiteral("Inputs that differ: ") +
                                           differing.join(QStringLiteral("; ")) + u'.')
             << '\n';
    return ExitOk;
}

// The commands, in the order of the usage text.
std::span<const Command> commands()
{
    static const Command table[] = {
        {.name = "list",
         .arguments = Arguments::Table,
         .usage = "  fendra-cli list chemicals|plants [--db FILE]\n",
         .handler = list},
        {.name = "export",
         .arguments = Arguments::Table,
         .options = {"out"},
         .required = {"out"},
         .usage = "  fendra-cli export chemicals|plants --out FILE [--db FILE]\n",
         .handler = exportTable},
        {.name = "import",
         .arguments = Arguments::TableAndFile,
         .flags = {"update", "dry-run"},
         .usage = "  fendra-cli import chemicals|plants FILE [--update] [--dry-run] [--db FILE]\n",
         .handler = importTable},
        {.name = "run",
         .options = {"chemical", "plant", "inflow", "id", "comments", "csv", "encoding", "pdf",
                     "pages", "save", "open", "dilution"},
         .usage = "  fendra-cli run --chemical NAME --plant NAME --inflow G_PER_M3\n"
                  "                 [--dilution F] [--id TEXT] [--comments TEXT]\n"
                  "                 [--csv FILE [--encoding SET]] [--save FILE] [--db FILE]\n"
                  "                 [--pdf FILE [--pages tables,diagrams,charts]]\n"
                  "  fendra-cli run --open FILE [--dilution F] [--csv FILE [--encoding SET]]\n"
                  "                 [--save FILE] [--pdf FILE [--pages tables,diagrams,charts]]\n",
         .handler = run},
        {.name = "batch",
         .options = {"chemical", "plant", "inflow", "out", "threads", "dilution"},
         .repeatable = {"chemical", "plant"},
         .required = {"inflow", "out"},
         .usage = "  fendra-cli batch --inflow G_PER_M3 [--dilution F] [--chemical NAME]...\n"
                  "                   [--plant NAME]... --out FILE [--threads N] [--db FILE]\n",
         .handler = batch},
        {.name = "uncertainty",
         .options = {"chemical", "plant", "inflow", "samples", "seed", "spreads", "out",
                     "sensitivity", "samples-out", "pdf", "threads"},
         .flags = {"lhs"},
         .required = {"chemical", "plant", "inflow", "out"},
         .usage =
             "  fendra-cli uncertainty --chemical NAME --plant NAME --inflow G_PER_M3\n"
             "                   [--samples N] [--seed S] [--spreads FILE] [--lhs] --out FILE\n"
             "                   [--sensitivity FILE] [--samples-out FILE] [--pdf FILE]\n"
             "                   [--threads N] [--db FILE]\n",
         .handler = uncertainty},
        {.name = "compare",
         .arguments = Arguments::Documents,
         .options = {"out", "dilution", "difference"},
         .required = {"out"},
         .usage = "  fendra-cli compare FILE FILE [FILE]... --out FILE [--dilution F]\n"
                  "                   [--difference absolute|relative]\n",
         .handler = compare},
    };
    return table;
}

} // namespace

std::vector<CommandOptions> CommandTable()
{
    std::vector<CommandOptions> table;
    for (const Command& command : commands()) {
        CommandOptions row{QLatin1String(command.name), {}};
        for (const Names* names : {&command.options, &command.flags}) {
            for (const char* name : *names)
                row.options << QLatin1String(name);
        }
        table.push_back(row);
    }
    return table;
}

int Run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const ReportWriters& writers)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("No command given."));
    const QString& name = arguments[0];
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") ||
        name == QStringLiteral("help"))
        return help(out, appDir);
    if (name == QStringLiteral("--version") || name == QStringLiteral("-V")) {
        out << modGeneral::VersionNotice(QStringLiteral("fendra-cli"));
        return ExitOk;
    }
    for (const Command& command : commands()) {
        if (name == QLatin1String(command.name))
            return runCommand(command, arguments.mid(1), appDir, out, err, writers);
    }
    return usageError(err, QStringLiteral("Unknown command \"%1\".").arg(name));
}

} // namespace CliCommands
