#include "CliCommands.h"

#include "ModelDatabase.h"
#include "NumberText.h"
#include "modDBChemOps.h"
#include "modDBTreatOps.h"
#include "modFendraCalcs.h"
#include "modFileWriter.h"
#include "modGeneral.h"
#include "modRecordCheck.h"
#include "modSaveCode.h"
#include "modTankTypes.h"

#include <QDate>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>
#include <QTime>

#include <optional>
#include <tuple>
#include <utility>

namespace CliCommands {

namespace {

const char* const UsageText =
    "Usage:\n"
    "  fendra-cli list chemicals|plants [--db FILE]\n"
    "  fendra-cli run --chemical NAME --plant NAME --inflow G_PER_M3\n"
    "                 [--id TEXT] [--comments TEXT] [--csv FILE] [--db FILE]\n"
    "                 [--pdf FILE [--pages tables,diagrams,charts]]\n"
    "  fendra-cli --help\n";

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
    "Option of both commands:\n"
    "  --db FILE           the model database; by default DataFiles/dbFendra.mdb in the\n"
    "                      program's folder. A missing file is reported, never created; the\n"
    "                      file is only read, never changed.\n"
    "Options may also be written as --name=value; each option may be given once.\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  2  the command line is wrong (the usage is printed), or an output would replace the\n"
    "     database, another output of the run or something that is not a file\n"
    "  3  the chemical or the plant is not stored (stored names containing the text are listed)\n"
    "  4  the database file is missing, is not a model database or cannot be read (a damaged\n"
    "     file is reported, never listed short)\n"
    "  5  a stored value breaks the entry rules of the chemical or plant dialog, or the\n"
    "     computation could not finish (the field, tank and value or the reason is printed)\n"
    "  6  the simulation file or the report could not be written (the reason is printed);\n"
    "     an old file of that name is left as it was\n"
    "  7  the database file is in use by another program (it holds a lock); try again\n";

// Options given after the command: name (without "--") to value.
using Options = QMap<QString, QString>;

struct CommandLine {
    QStringList positional;
    Options options;
    QString error;     // set when the line cannot be read
    bool help = false; // --help given as an option
};

CommandLine parse(const QStringList& arguments, const QStringList& known)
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
        if (line.options.contains(name)) {
            line.error = QStringLiteral("The option --%1 is given twice.").arg(name);
            return line;
        }
        line.options[name] = value;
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

int help(QTextStream& out)
{
    out << HelpText << '\n' << UsageText;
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

// Opens the database named by --db or the one beside the program for reading only: it never
// creates, changes or touches the file. Returns ExitOk or the exit code of the failure.
int openDatabase(ModelDatabase& db, const Options& options, const QString& appDir, QTextStream& err)
{
    const QString path = options.value(QStringLiteral("db"), ModelDatabase::defaultPath(appDir));
    if (!QFileInfo::exists(path)) {
        err << "fendra-cli: The model database " << path << " does not exist.\n";
        return ExitDatabase;
    }
    const DbStatus status = db.openReadOnly(path);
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
        return help(out);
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
    DbStatus status;
    const QStringList names = chemicals ? modDBChemOps::ChemicalNames(db, &status)
                                        : modDBTreatOps::SystemNames(db, &status);
    if (!status.ok)
        return databaseFailure(err, status);
    for (const QString& name : names)
        out << oneLine(name) << '\n';
    return ExitOk;
}

// The inflow concentration, checked as the entry field of the inflow dialog checks it.
std::optional<float> readInflow(const QString& text, QString& problem)
{
    double value = 0;
    const QString quoted = u'"' + text + u'"';
    switch (NumberText::CheckEntryText(text, true, true, false, &value)) {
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

int run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const PdfWriter& writePdf)
{
    const CommandLine line = parse(
        arguments, {QStringLiteral("chemical"), QStringLiteral("plant"), QStringLiteral("inflow"),
                    QStringLiteral("id"), QStringLiteral("comments"), QStringLiteral("csv"),
                    QStringLiteral("db"), QStringLiteral("pdf"), QStringLiteral("pages")});
    if (line.help)
        return help(out);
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
    const QString refused = modFileWriter::CheckTargets(
        targets, line.options.value(QStringLiteral("db"), ModelDatabase::defaultPath(appDir)));
    if (!refused.isEmpty()) {
        err << "fendra-cli: " << refused << '\n';
        return ExitUsage;
    }

    ModelDatabase db;
    if (const int failed = openDatabase(db, line.options, appDir, err))
        return failed;

    const QString chemicalName = line.options.value(QStringLiteral("chemical"));
    const QString plantName = line.options.value(QStringLiteral("plant"));
    DbStatus status;
    const ChemicalRecord chemical = modDBChemOps::LoadChemical(db, chemicalName, &status);
    PlantRecord plant;
    if (status.ok && !chemical.Name.empty())
        plant = modDBTreatOps::LoadSystem(db, plantName, &status);
    if (!status.ok)
        return databaseFailure(err, status);
    if (chemical.Name.empty() || plant.Name.empty()) {
        const bool chem = chemical.Name.empty();
        const QStringList stored = chem ? modDBChemOps::ChemicalNames(db, &status)
                                        : modDBTreatOps::SystemNames(db, &status);
        if (!status.ok)
            return databaseFailure(err, status);
        return notFound(err, chem ? "chemical" : "treatment plant", chem ? chemicalName : plantName,
                        stored, db.path());
    }

    // Stored values pass the dialogs' entry rules before they reach the computation.
    for (const auto& [what, name, problem] :
         {std::tuple{"chemical", chemicalName, modRecordCheck::CheckChemical(chemical)},
          std::tuple{"treatment plant", plantName, modRecordCheck::CheckPlant(plant)}}) {
        if (!problem.empty()) {
            err << "fendra-cli: The stored " << what << " \"" << name
                << "\" cannot be computed: " << QString::fromStdString(problem) << '\n';
            return ExitNotComputed;
        }
    }

    // The records as the chemical, plant and inflow dialogs hand them to the computation.
    SimulationState state;
    setGeneralTexts(state.General);
    state.General.SimID = line.options.value(QStringLiteral("id")).toStdString();
    state.General.Comments = line.options.value(QStringLiteral("comments")).toStdString();
    modGeneral::ResetChemical(state.Chemical);
    modGeneral::CopyChemicalInputs(state.Chemical, chemical);
    modTankTypes::PrepareForSimulation(plant);
    modGeneral::ResetPlant(state.Plant);
    modGeneral::CopyPlantInputs(state.Plant, plant);
    state.Totals.InflowChemConc_gm3 = *inflow;

    const modFendraCalcs::ComputeResult result = modFendraCalcs::ComputeSimulation(
        state.Chemical, state.Plant, state.Totals, state.General.ReadyTestHalfLives);
    if (!result.Finished) {
        err << "fendra-cli: The computation could not finish: "
            << QString::fromStdString(result.Message) << '\n';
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

} // namespace

int Run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const PdfWriter& writePdf)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("No command given."));
    const QString& command = arguments[0];
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help"))
        return help(out);
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("list"))
        return list(rest, appDir, out, err);
    if (command == QStringLiteral("run"))
        return run(rest, appDir, out, err, writePdf);
    return usageError(err, QStringLiteral("Unknown command \"%1\".").arg(command));
}

} // namespace CliCommands
