#include "CliCommands.h"

#include "AppFolders.h"
#include "CliProgress.h"
#include "ModelDatabase.h"
#include "NumberText.h"
#include "TableTransfer.h"
#include "modAnalysisCsv.h"
#include "modBatch.h"
#include "modDBChemOps.h"
#include "modDBTreatOps.h"
#include "modFendraCalcs.h"
#include "modFileWriter.h"
#include "modGeneral.h"
#include "modSaveCode.h"
#include "modSimulationInputs.h"
#include "modSpreads.h"
#include "modUncertainty.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace CliCommands {

namespace {

const char* const UsageText =
    "Usage:\n"
    "  fendra-cli list chemicals|plants [--db FILE]\n"
    "  fendra-cli export chemicals|plants --out FILE [--db FILE]\n"
    "  fendra-cli import chemicals|plants FILE [--update] [--dry-run] [--db FILE]\n"
    "  fendra-cli run --chemical NAME --plant NAME --inflow G_PER_M3\n"
    "                 [--id TEXT] [--comments TEXT] [--csv FILE] [--db FILE]\n"
    "                 [--pdf FILE [--pages tables,diagrams,charts]]\n"
    "  fendra-cli batch --inflow G_PER_M3 [--chemical NAME]... [--plant NAME]...\n"
    "                   --out FILE [--threads N] [--db FILE]\n"
    "  fendra-cli uncertainty --chemical NAME --plant NAME --inflow G_PER_M3\n"
    "                   [--samples N] [--seed S] [--spreads FILE] [--lhs] --out FILE\n"
    "                   [--sensitivity FILE] [--samples-out FILE] [--pdf FILE]\n"
    "                   [--threads N] [--db FILE]\n"
    "  fendra-cli --help\n";

// The most samples one uncertainty run takes (its samples are held in memory).
constexpr quint64 MaxSamples = 10000000;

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
    "  export chemicals    writes the stored chemicals (or plants) as a CSV file: UTF-8, a\n"
    "  export plants       header row of the table's column names, the rows in table order,\n"
    "                      numbers in the shortest form that reads back to the stored value,\n"
    "                      yes/no columns as stored (0 or 1), an unused column empty\n"
    "  import chemicals    stores the chemicals (or plants) of such a CSV file; columns are\n"
    "  import plants       matched by name, a file saved by a spreadsheet is read too (\";\"\n"
    "                      between fields when the header holds no comma). Every row must\n"
    "                      pass the entry rules of the chemical (plant) window and the name\n"
    "                      rules: not blank, at most 255 characters, not twice in the file\n"
    "                      (letter case does not count), not stored already. The file is\n"
    "                      stored whole or not at all: any refused row is reported with its\n"
    "                      line, column and reason, and nothing is stored\n"
    "\n"
    "Options of export and import:\n"
    "  --out FILE          the CSV file export writes (an old file is replaced only once the\n"
    "                      new one is complete)\n"
    "  --update            a name already stored replaces that stored row (never the plant\n"
    "                      \"Original System\")\n"
    "  --dry-run           checks the file and reports, storing nothing\n"
    "\n"
    "Options of run:\n"
    "  --chemical NAME     the stored chemical, by its exact name (letter case counts)\n"
    "  --plant NAME        the stored treatment plant, by its exact name\n"
    "  --inflow G_PER_M3   the chemical's concentration in the influent, g/m\u00B3, above zero\n"
    "  --id TEXT           the simulation ID (written in the simulation file)\n"
    "  --comments TEXT     comments on the simulation (written in the simulation file)\n"
    "  --csv FILE          also writes the simulation file: comma-separated text in the\n"
    "                      Windows-1252 character set with CR LF line ends\n"
    "  --pdf FILE          also writes the printed report as a PDF file (no display needed)\n"
    "  --pages LIST        the report's pages, a comma-separated choice of tables, diagrams\n"
    "                      and charts; all three by default\n"
    "Options of batch:\n"
    "  --inflow G_PER_M3   as for run\n"
    "  --chemical NAME     a stored chemical; may be given several times; every stored chemical\n"
    "                      when none is given\n"
    "  --plant NAME        a stored plant; may be given several times; every stored plant when\n"
    "                      none is given\n"
    "  --out FILE          the batch file (CSV, UTF-8): chemical,plant,status and the results\n"
    "                      biodegradation_pct, volatilization_pct, sludge_removal_pct (sums over\n"
    "                      the tanks), effluent_pct, total_removed_pct, effluent_g_h; one row per\n"
    "                      pair, chemicals in table order, for each the plants in table order;\n"
    "                      status is ok or the sentence why the pair was not computed\n"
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
    "Options of batch and uncertainty:\n"
    "  --threads N         worker threads (default: every core); results never depend on it\n"
    "Option of every command:\n"
    "  --db FILE           the model database; by default DataFiles/dbFendra.mdb beside the\n"
    "                      program when it is there and writable, else dbFendra.mdb in the\n"
    "                      user's data folder, made from the shipped database on first start.\n"
    "                      A missing --db file is reported, never created; the commands only\n"
    "                      read the database, never change it.\n"
    "Options may also be written as --name=value; each option may be given once.\n"
    "\n"
    "Exit codes:\n"
    "  0  done (batch: the file was written, even when some of its pairs failed)\n"
    "  2  the command line is wrong (the usage is printed), or an output would replace the\n"
    "     database, another output of the run or something that is not a file, or the\n"
    "     spreads file is refused (its line is named)\n"
    "  3  the chemical or the plant is not stored (stored names containing the text are listed)\n"
    "  4  the database file is missing, is not a model database or cannot be read (a damaged\n"
    "     file is reported, never listed short)\n"
    "  5  a stored value breaks the entry rules of the chemical or plant dialog, or the\n"
    "     computation could not finish (the field, tank and value or the reason is printed)\n"
    "  6  the simulation file or the report could not be written (the reason is printed);\n"
    "     an old file of that name is left as it was\n"
    "  7  the database file is in use by another program (it holds a lock); try again\n"
    "  8  import refused rows of the file (each is printed); nothing was stored\n";

// Options given after the command: name (without "--") to value.
using Options = QMap<QString, QString>;

struct CommandLine {
    QStringList positional;
    Options options;                     // the last value of each option
    QMap<QString, QStringList> repeated; // every value of each option, in the order given
    QStringList flags;                   // options without a value that were given
    QString error;                       // set when the line cannot be read
    bool help = false;                   // --help given as an option
};

// Options in repeatable may be given several times; any other option given twice is an error.
CommandLine parse(const QStringList& arguments, const QStringList& known,
                  const QStringList& flags = {}, const QStringList& repeatable = {})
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
        if (flags.contains(name)) {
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
        if (!known.contains(name)) {
            line.error = QStringLiteral("Unknown option --%1.").arg(name);
            return line;
        }
        if (line.options.contains(name) && !repeatable.contains(name)) {
            line.error = QStringLiteral("The option --%1 is given twice.").arg(name);
            return line;
        }
        line.options[name] = value;
        line.repeated[name] << value;
    }
    return line;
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

// The help, with the model database that a command without --db would use.
int help(QTextStream& out, const QString& appDir)
{
    const AppFolders::DatabaseChoice database =
        AppFolders::chooseDatabase(appDir, AppFolders::userDataFolder(), {});
    out << HelpText << '\n' << AppFolders::describe(database) << "\n\n" << UsageText;
    return ExitOk;
}

int usageError(QTextStream& err, const QString& message)
{
    err << "fendra-cli: " << message << "\n\n" << UsageText;
    return ExitUsage;
}

// Reports a database failure; a file that another program holds has its own exit code.
int databaseFailure(QTextStream& err, const DbStatus& status)
{
    err << "fendra-cli: " << status.message << '\n';
    return status.busy ? ExitDatabaseBusy : ExitDatabase;
}

enum class Access { Read, Store };

// Opens the database named by --db or the user's model database (beside the program, or their
// own copy, made from the shipped database on first start). It never creates a --db file; for
// Access::Read it never changes the file it reads. Returns ExitOk or the exit code of the failure.
int openDatabase(ModelDatabase& db, const Options& options, const QString& appDir, QTextStream& err,
                 Access access = Access::Read)
{
    QString problem;
    const QString path =
        AppFolders::modelDatabase(appDir, options.value(QStringLiteral("db")), &problem).path;
    if (!problem.isEmpty()) {
        err << "fendra-cli: " << problem << '\n';
        return ExitDatabase;
    }
    if (!QFileInfo::exists(path)) {
        err << "fendra-cli: The model database " << path << " does not exist.\n";
        return ExitDatabase;
    }
    const DbStatus status = access == Access::Read ? db.openReadOnly(path) : db.open(path);
    return status.ok ? ExitOk : databaseFailure(err, status);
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

int list(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err)
{
    const CommandLine line = parse(arguments, {QStringLiteral("db")});
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (line.positional.size() != 1)
        return usageError(err, QStringLiteral("list needs one of: chemicals, plants."));
    const QString& table = line.positional[0];
    const bool chemicals = table == QStringLiteral("chemicals");
    if (!chemicals && table != QStringLiteral("plants"))
        return usageError(
            err, QStringLiteral("list knows chemicals and plants, not \"%1\".").arg(table));

    ModelDatabase db;
    if (const int failed = openDatabase(db, line.options, appDir, err))
        return failed;
    const auto names = chemicals ? modDBChemOps::ChemicalNames(db) : modDBTreatOps::SystemNames(db);
    if (!names.status.ok)
        return databaseFailure(err, names.status);
    for (const QString& name : names.value)
        out << oneLine(name) << '\n';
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

// Refuses, before anything is read or written, outputs that would replace the database, share
// a file with another output or replace something that is not a regular file.
bool checkTargets(const QList<modFileWriter::Target>& targets, const Options& options,
                  const QString& appDir, QTextStream& err)
{
    const modFileWriter::WriteResult checked = modFileWriter::CheckTargets(
        targets, AppFolders::chooseDatabase(appDir, AppFolders::userDataFolder(),
                                            options.value(QStringLiteral("db")))
                     .path);
    if (checked.ok)
        return true;
    err << "fendra-cli: " << checked.message << '\n';
    return false;
}

// Opens the database for reading and loads the chemical and plant named by --chemical and
// --plant; ExitOk or the exit code of the failure, which is reported.
int loadChemicalAndPlant(ModelDatabase& db, const Options& options, const QString& appDir,
                         QTextStream& err, ChemicalRecord& chemical, PlantRecord& plant)
{
    if (const int failed = openDatabase(db, options, appDir, err))
        return failed;
    const QString chemicalName = options.value(QStringLiteral("chemical"));
    const QString plantName = options.value(QStringLiteral("plant"));
    const auto storedChemical = modDBChemOps::LoadChemical(db, chemicalName);
    if (!storedChemical.status.ok)
        return databaseFailure(err, storedChemical.status);
    chemical = storedChemical.value;
    if (!chemical.Name.empty()) {
        const auto storedPlant = modDBTreatOps::LoadSystem(db, plantName);
        if (!storedPlant.status.ok)
            return databaseFailure(err, storedPlant.status);
        plant = storedPlant.value;
    }
    if (chemical.Name.empty() || plant.Name.empty()) {
        const bool chem = chemical.Name.empty();
        const auto stored = chem ? modDBChemOps::ChemicalNames(db) : modDBTreatOps::SystemNames(db);
        if (!stored.status.ok)
            return databaseFailure(err, stored.status);
        return notFound(err, chem ? "chemical" : "treatment plant", chem ? chemicalName : plantName,
                        stored.value, db.path());
    }
    return ExitOk;
}

// The records as the chemical, plant and inflow dialogs hand them to the computation; a stored
// value that fails the entry rules is reported and nothing is computed.
bool prepare(const ChemicalRecord& chemical, const PlantRecord& plant,
             ChemicalRecord& preparedChemical, PlantRecord& preparedPlant, QTextStream& err)
{
    // Stored values pass the dialogs' entry rules before they reach the computation.
    const struct {
        const char* what;
        const std::string& name;
        modRecordCheck::RecordOutcome checked;
    } checks[] = {
        {"chemical", chemical.Name,
         modSimulationInputs::PrepareChemical(chemical, preparedChemical)},
        {"treatment plant", plant.Name, modSimulationInputs::PreparePlant(plant, preparedPlant)}};
    for (const auto& c : checks) {
        if (!c.checked.ok) {
            err << "fendra-cli: The stored " << c.what << " \"" << QString::fromStdString(c.name)
                << "\" cannot be computed: " << QString::fromStdString(c.checked.message) << '\n';
            return false;
        }
    }
    return true;
}

int run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const PdfWriter& writePdf)
{
    const CommandLine line = parse(
        arguments, {QStringLiteral("chemical"), QStringLiteral("plant"), QStringLiteral("inflow"),
                    QStringLiteral("id"), QStringLiteral("comments"), QStringLiteral("csv"),
                    QStringLiteral("db"), QStringLiteral("pdf"), QStringLiteral("pages")});
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (!line.positional.isEmpty())
        return usageError(
            err, QStringLiteral("run takes options only, not \"%1\".").arg(line.positional[0]));
    for (const char* required : {"chemical", "plant", "inflow"}) {
        if (!line.options.contains(QString::fromLatin1(required)))
            return usageError(err, QStringLiteral("run needs --%1.").arg(required));
    }
    QString problem;
    ReportPages pages;
    if (line.options.contains(QStringLiteral("pages"))) {
        if (!line.options.contains(QStringLiteral("pdf")))
            return usageError(err, QStringLiteral("--pages goes with --pdf."));
        if (!readPages(line.options.value(QStringLiteral("pages")), pages, problem))
            return usageError(err, problem);
    }
    if (line.options.contains(QStringLiteral("pdf")) && !writePdf)
        return usageError(err, QStringLiteral("This build of fendra-cli cannot write reports."));
    const std::optional<float> inflow =
        readInflow(line.options.value(QStringLiteral("inflow")), problem);
    if (!inflow)
        return usageError(err, problem);

    // The outputs are checked against the database and each other before anything is read or
    // written: none may replace the database, two outputs may not share a file, and an
    // existing output must be a regular file.
    QList<modFileWriter::Target> targets;
    if (line.options.contains(QStringLiteral("csv")))
        targets.append(
            {line.options.value(QStringLiteral("csv")), QStringLiteral("simulation file")});
    if (line.options.contains(QStringLiteral("pdf")))
        targets.append({line.options.value(QStringLiteral("pdf")), QStringLiteral("PDF file")});
    if (!checkTargets(targets, line.options, appDir, err))
        return ExitUsage;

    ModelDatabase db;
    ChemicalRecord chemical;
    PlantRecord plant;
    const int loaded = loadChemicalAndPlant(db, line.options, appDir, err, chemical, plant);
    if (loaded != ExitOk)
        return loaded;

    // The records as the chemical, plant and inflow dialogs hand them to the computation.
    SimulationState state;
    setGeneralTexts(state.General);
    state.General.SimID = line.options.value(QStringLiteral("id")).toStdString();
    state.General.Comments = line.options.value(QStringLiteral("comments")).toStdString();
    if (!prepare(chemical, plant, state.Chemical, state.Plant, err))
        return ExitNotComputed;
    state.Totals.InflowChemConc_gm3 = *inflow;

    const modFendraCalcs::ComputeResult result = modFendraCalcs::ComputeSimulation(
        state.Chemical, state.Plant, state.Totals, state.General.ReadyTestHalfLives);
    if (!result.ok) {
        err << "fendra-cli: The computation could not finish: "
            << QString::fromStdString(result.message) << '\n';
        return ExitNotComputed;
    }
    modGeneral::StampDateAndTime(state.General);
    printSummary(state, out);

    if (line.options.contains(QStringLiteral("csv"))) {
        const QString path = line.options.value(QStringLiteral("csv"));
        const modSaveCode::SaveResult saved = modSaveCode::SaveSimulation(path, state);
        if (!saved.ok) {
            out.flush();
            err << "fendra-cli: " << saved.message << '\n';
            return ExitFileNotWritten;
        }
        out << "\nSimulation file written: " << path << '\n';
    }
    if (line.options.contains(QStringLiteral("pdf"))) {
        const QString path = line.options.value(QStringLiteral("pdf"));
        const QString failure = writePdf(path, state, pages);
        if (!failure.isEmpty()) {
            out.flush();
            err << "fendra-cli: " << failure << '\n';
            return ExitFileNotWritten;
        }
        out << "\nReport written: " << path << '\n';
    }
    return ExitOk;
}

// The worker threads of --threads: a whole number from 1 to 1024; none given takes every core.
bool readThreads(const Options& options, unsigned& threads, QString& problem)
{
    threads = 0;
    if (!options.contains(QStringLiteral("threads")))
        return true;
    bool ok = false;
    const uint n = options.value(QStringLiteral("threads")).toUInt(&ok);
    if (!ok || n < 1 || n > 1024) {
        problem = QStringLiteral("--threads takes a whole number from 1 to 1024, not \"%1\".")
                      .arg(options.value(QStringLiteral("threads")));
        return false;
    }
    threads = n;
    return true;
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
    out << "The " << what << " was written: " << path << '\n';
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
Analysis::RunControl withProgress(unsigned threads, CliProgress& progress)
{
    Analysis::RunControl control;
    control.threads = threads;
    control.progress = [&progress](std::size_t done, std::size_t total) {
        progress.update(done, total);
    };
    return control;
}

QString seconds(double s)
{
    return QString::number(s, 'f', 2) + QStringLiteral(" s");
}

int batch(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err)
{
    const CommandLine line =
        parse(arguments,
              {QStringLiteral("chemical"), QStringLiteral("plant"), QStringLiteral("inflow"),
               QStringLiteral("out"), QStringLiteral("threads"), QStringLiteral("db")},
              {}, {QStringLiteral("chemical"), QStringLiteral("plant")});
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (!line.positional.isEmpty())
        return usageError(
            err, QStringLiteral("batch takes options only, not \"%1\".").arg(line.positional[0]));
    for (const char* required : {"inflow", "out"}) {
        if (!line.options.contains(QString::fromLatin1(required)))
            return usageError(err, QStringLiteral("batch needs --%1.").arg(required));
    }
    QString problem;
    unsigned threads = 0;
    if (!readThreads(line.options, threads, problem))
        return usageError(err, problem);
    const std::optional<float> inflow =
        readInflow(line.options.value(QStringLiteral("inflow")), problem);
    if (!inflow)
        return usageError(err, problem);
    const QString outPath = line.options.value(QStringLiteral("out"));
    if (!checkTargets({{outPath, QStringLiteral("batch file")}}, line.options, appDir, err))
        return ExitUsage;

    ModelDatabase db;
    if (const int failed = openDatabase(db, line.options, appDir, err))
        return failed;
    const auto chemicalsRead = modDBChemOps::ChemicalNames(db);
    if (!chemicalsRead.status.ok)
        return databaseFailure(err, chemicalsRead.status);
    const auto plantsRead = modDBTreatOps::SystemNames(db);
    if (!plantsRead.status.ok)
        return databaseFailure(err, plantsRead.status);
    const QStringList& storedChemicals = chemicalsRead.value;
    const QStringList& storedPlants = plantsRead.value;
    DbStatus status;
    const std::optional<QStringList> chemicalNames =
        selectNames(storedChemicals, line.repeated.value(QStringLiteral("chemical")), "chemical",
                    db.path(), err);
    if (!chemicalNames)
        return ExitNotFound;
    const std::optional<QStringList> plantNames =
        selectNames(storedPlants, line.repeated.value(QStringLiteral("plant")), "treatment plant",
                    db.path(), err);
    if (!plantNames)
        return ExitNotFound;

    CliProgress progress(stderr, "pairs");
    Analysis::BatchInput input;
    input.inflowConc_gm3 = *inflow;
    input.chemicals.resize(static_cast<std::size_t>(chemicalNames->size()));
    for (qsizetype i = 0; i < chemicalNames->size(); ++i) {
        const auto stored = modDBChemOps::LoadChemical(db, (*chemicalNames)[i]);
        status = stored.status;
        if (!status.ok)
            break;
        Analysis::BatchChemical& c = input.chemicals[static_cast<std::size_t>(i)];
        c.problem = modSimulationInputs::PrepareChemical(stored.value, c.record).message;
    }
    input.plants.resize(static_cast<std::size_t>(plantNames->size()));
    for (qsizetype i = 0; status.ok && i < plantNames->size(); ++i) {
        const auto stored = modDBTreatOps::LoadSystem(db, (*plantNames)[i]);
        status = stored.status;
        if (!status.ok)
            break;
        Analysis::BatchPlant& p = input.plants[static_cast<std::size_t>(i)];
        p.problem = modSimulationInputs::PreparePlant(stored.value, p.record).message;
    }
    if (!status.ok)
        return databaseFailure(err, status);

    err.flush();
    const Analysis::RunControl control = withProgress(threads, progress);
    const Analysis::BatchResult result = modBatch::RunBatch(input, control);
    progress.finish();
    const std::string text = modAnalysisCsv::BatchCsv(input, result, control);
    if (!writeText(outPath, text, "batch file", out, err))
        return ExitFileNotWritten;
    out << result.pairs.size() << " pairs, " << result.failures << " failed, "
        << seconds(progress.seconds()) << '\n';
    return ExitOk;
}

// A whole number option within limits, or its default when not given.
bool readCount(const Options& options, const char* name, quint64 fallback, quint64 low,
               quint64 high, quint64& value, QString& problem)
{
    const QString key = QString::fromLatin1(name);
    value = fallback;
    if (!options.contains(key))
        return true;
    bool ok = false;
    value = options.value(key).toULongLong(&ok);
    if (!ok || value < low || value > high) {
        problem = QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\".")
                      .arg(key)
                      .arg(low)
                      .arg(high)
                      .arg(options.value(key));
        return false;
    }
    return true;
}

// Reads and checks the spreads file; "" or the sentence that refuses it.
QString readSpreads(const QString& path, std::vector<Analysis::SpreadOverride>& overrides)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The spreads file %1 cannot be read: %2.")
            .arg(path, file.errorString());
    const QByteArray bytes = file.readAll();
    const Outcome read = modSpreads::ParseSpreads(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), overrides);
    if (read.ok)
        return {};
    return QStringLiteral("The spreads file %1 is refused. %2")
        .arg(path, QString::fromStdString(read.message));
}

int uncertainty(const QStringList& arguments, const QString& appDir, QTextStream& out,
                QTextStream& err, const UncertaintyPdfWriter& writePdf)
{
    const CommandLine line =
        parse(arguments,
              {QStringLiteral("chemical"), QStringLiteral("plant"), QStringLiteral("inflow"),
               QStringLiteral("samples"), QStringLiteral("seed"), QStringLiteral("spreads"),
               QStringLiteral("out"), QStringLiteral("sensitivity"), QStringLiteral("samples-out"),
               QStringLiteral("pdf"), QStringLiteral("threads"), QStringLiteral("db")},
              {QStringLiteral("lhs")});
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (!line.positional.isEmpty())
        return usageError(
            err,
            QStringLiteral("uncertainty takes options only, not \"%1\".").arg(line.positional[0]));
    for (const char* required : {"chemical", "plant", "inflow", "out"}) {
        if (!line.options.contains(QString::fromLatin1(required)))
            return usageError(err, QStringLiteral("uncertainty needs --%1.").arg(required));
    }
    QString problem;
    unsigned threads = 0;
    quint64 samples = 0, seed = 0;
    if (!readThreads(line.options, threads, problem) ||
        !readCount(line.options, "samples", 10000, 1, MaxSamples, samples, problem) ||
        !readCount(line.options, "seed", 1, 0, std::numeric_limits<quint64>::max(), seed, problem))
        return usageError(err, problem);
    if (line.options.contains(QStringLiteral("pdf")) && !writePdf)
        return usageError(err, QStringLiteral("This build of fendra-cli cannot write reports."));
    const std::optional<float> inflow =
        readInflow(line.options.value(QStringLiteral("inflow")), problem);
    if (!inflow)
        return usageError(err, problem);

    const struct {
        const char* option;
        const char* what;
    } outputs[] = {{"out", "summary file"},
                   {"sensitivity", "sensitivity file"},
                   {"samples-out", "samples file"},
                   {"pdf", "PDF file"}};
    QList<modFileWriter::Target> targets;
    for (const auto& o : outputs)
        if (line.options.contains(QString::fromLatin1(o.option)))
            targets.append(
                {line.options.value(QString::fromLatin1(o.option)), QString::fromLatin1(o.what)});
    if (!checkTargets(targets, line.options, appDir, err))
        return ExitUsage;

    Analysis::UncertaintyInput input;
    if (line.options.contains(QStringLiteral("spreads"))) {
        problem = readSpreads(line.options.value(QStringLiteral("spreads")), input.overrides);
        if (!problem.isEmpty()) {
            err << "fendra-cli: " << problem << '\n';
            return ExitUsage;
        }
    }

    ModelDatabase db;
    ChemicalRecord chemical;
    PlantRecord plant;
    const int loaded = loadChemicalAndPlant(db, line.options, appDir, err, chemical, plant);
    if (loaded != ExitOk)
        return loaded;
    if (!prepare(chemical, plant, input.chemical, input.plant, err))
        return ExitNotComputed;
    input.inflowConc_gm3 = *inflow;
    input.samples = samples;
    input.seed = seed;
    input.latinHypercube = line.flags.contains(QStringLiteral("lhs"));
    std::vector<std::string> ignored;
    modSpreads::VariedInputs(input.chemical, input.plant, input.overrides, &ignored);
    for (const std::string& field : ignored)
        err << "fendra-cli: The spreads file names " << QString::fromStdString(field)
            << ", which is not an input of this chemical and plant; it is left out.\n";

    CliProgress progress(stderr, "samples");
    err.flush();
    const Analysis::RunControl control = withProgress(threads, progress);
    const Analysis::UncertaintyResult result = modUncertainty::RunUncertainty(input, control);
    progress.finish();
    if (!result.finished) {
        err << "fendra-cli: The computation could not finish: "
            << QString::fromStdString(result.failure) << '\n';
        return ExitNotComputed;
    }

    const QString outPath = line.options.value(QStringLiteral("out"));
    if (!writeText(outPath, modAnalysisCsv::SummaryCsv(result), "summary file", out, err))
        return ExitFileNotWritten;
    if (line.options.contains(QStringLiteral("sensitivity")) &&
        !writeText(line.options.value(QStringLiteral("sensitivity")),
                   modAnalysisCsv::SensitivityCsv(result), "sensitivity file", out, err))
        return ExitFileNotWritten;
    if (line.options.contains(QStringLiteral("samples-out")) &&
        !writeText(line.options.value(QStringLiteral("samples-out")),
                   modAnalysisCsv::SamplesCsv(result), "samples file", out, err))
        return ExitFileNotWritten;
    if (line.options.contains(QStringLiteral("pdf"))) {
        UncertaintyReport report;
        report.result = &result;
        report.chemical = line.options.value(QStringLiteral("chemical"));
        report.plant = line.options.value(QStringLiteral("plant"));
        report.inflowConc_gm3 = *inflow;
        report.samples = samples;
        report.seed = seed;
        report.latinHypercube = input.latinHypercube;
        GeneralValues general;
        modGeneral::SetVersionTexts(general);
        report.versionText = QString::fromStdString(general.VersionText);
        const QString path = line.options.value(QStringLiteral("pdf"));
        const QString failure = writePdf(path, report);
        if (!failure.isEmpty()) {
            out.flush();
            err << "fendra-cli: " << failure << '\n';
            return ExitFileNotWritten;
        }
        out << "The report was written: " << path << '\n';
    }
    const std::size_t failed = result.summary[0].failed;
    out << samples << " samples, " << failed << " failed, " << seconds(progress.seconds()) << '\n';
    return ExitOk;
}

// The table named by a command's one positional argument: chemicals or plants.
std::optional<TableTransfer::Table> tableArgument(const QString& command, const QString& text,
                                                  QString& problem)
{
    if (text == QStringLiteral("chemicals"))
        return TableTransfer::Table::Chemicals;
    if (text == QStringLiteral("plants"))
        return TableTransfer::Table::Plants;
    problem = QStringLiteral("%1 knows chemicals and plants, not \"%2\".").arg(command, text);
    return std::nullopt;
}

int exportTable(const QStringList& arguments, const QString& appDir, QTextStream& out,
                QTextStream& err)
{
    const CommandLine line = parse(arguments, {QStringLiteral("db"), QStringLiteral("out")});
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (line.positional.size() != 1)
        return usageError(err, QStringLiteral("export needs one of: chemicals, plants."));
    QString problem;
    const auto table = tableArgument(QStringLiteral("export"), line.positional[0], problem);
    if (!table)
        return usageError(err, problem);
    if (!line.options.contains(QStringLiteral("out")))
        return usageError(err, QStringLiteral("export needs --out."));
    const QString path = line.options.value(QStringLiteral("out"));

    ModelDatabase db;
    if (const int failed = openDatabase(db, line.options, appDir, err))
        return failed;
    if (!checkTargets({{path, QStringLiteral("exported table")}}, line.options, appDir, err))
        return ExitUsage;
    QByteArray csv;
    int rows = 0;
    const DbStatus status = TableTransfer::ExportTable(db, *table, csv, &rows);
    if (!status.ok)
        return databaseFailure(err, status);
    if (!writeWhole(path, std::string_view(csv.constData(), std::size_t(csv.size())),
                    "exported table", out, err))
        return ExitFileNotWritten;
    out << "Exported " << rows << ' ' << line.positional[0] << " to " << path << ".\n";
    return ExitOk;
}

int importTable(const QStringList& arguments, const QString& appDir, QTextStream& out,
                QTextStream& err)
{
    const CommandLine line = parse(arguments, {QStringLiteral("db")},
                                   {QStringLiteral("update"), QStringLiteral("dry-run")});
    if (line.help)
        return help(out, appDir);
    if (!line.error.isEmpty())
        return usageError(err, line.error);
    if (line.positional.size() != 2)
        return usageError(err, QStringLiteral("import needs chemicals or plants and a file."));
    QString problem;
    const auto table = tableArgument(QStringLiteral("import"), line.positional[0], problem);
    if (!table)
        return usageError(err, problem);
    const QString path = line.positional[1];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "fendra-cli: The file " << path << " cannot be read: " << file.errorString()
            << ".\n";
        return ExitUsage;
    }
    const QByteArray csv = file.readAll();

    ModelDatabase db;
    if (const int failed = openDatabase(db, line.options, appDir, err, Access::Store))
        return failed;
    TableTransfer::ImportOptions options;
    options.update = line.flags.contains(QStringLiteral("update"));
    options.dryRun = line.flags.contains(QStringLiteral("dry-run"));
    const TableTransfer::ImportResult result = TableTransfer::ImportTable(db, *table, csv, options);
    if (!result.status.ok) {
        err << "fendra-cli: " << result.status.message << " Nothing of " << path
            << " was stored.\n";
        return result.status.busy ? ExitDatabaseBusy : ExitDatabase;
    }
    if (!result.refusals.isEmpty()) {
        QList<int> lines;
        for (const TableTransfer::Refusal& r : result.refusals) {
            err << "fendra-cli: ";
            if (r.line > 0)
                err << "line " << r.line;
            if (r.line > 0 && !r.column.isEmpty())
                err << ", ";
            if (!r.column.isEmpty())
                err << "column \"" << r.column << '"';
            if (r.line > 0 || !r.column.isEmpty())
                err << ": ";
            err << r.reason << '\n';
            if (!lines.contains(r.line))
                lines << r.line;
        }
        err << "fendra-cli: " << lines.size() << (lines.size() == 1 ? " row" : " rows")
            << " refused; nothing was stored.\n";
        return ExitRefusedRows;
    }
    const QString& what = line.positional[0];
    if (options.dryRun)
        out << "Checked " << path << ": " << result.added << ' ' << what << " would be added and "
            << result.replaced << " replaced in " << db.path()
            << "; nothing was stored (--dry-run).\n";
    else
        out << "Imported " << path << " into " << db.path() << ": " << result.added << ' ' << what
            << " added, " << result.replaced << " replaced.\n";
    return ExitOk;
}

} // namespace

int Run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const ReportWriters& writers)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("No command given."));
    const QString& command = arguments[0];
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help"))
        return help(out, appDir);
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("list"))
        return list(rest, appDir, out, err);
    if (command == QStringLiteral("export"))
        return exportTable(rest, appDir, out, err);
    if (command == QStringLiteral("import"))
        return importTable(rest, appDir, out, err);
    if (command == QStringLiteral("run"))
        return run(rest, appDir, out, err, writers.simulation);
    if (command == QStringLiteral("batch"))
        return batch(rest, appDir, out, err);
    if (command == QStringLiteral("uncertainty"))
        return uncertainty(rest, appDir, out, err, writers.uncertainty);
    return usageError(err, QStringLiteral("Unknown command \"%1\".").arg(command));
}

} // namespace CliCommands
