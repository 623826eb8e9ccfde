// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliShared.h"

#include "cli/CliProgress.h"
#include "core/AppFolders.h"
#include "core/AssessmentText.h"
#include "core/InputFile.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "model/modSimulationInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QFileInfo>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>

namespace CliCommands {

int failure(QTextStream& err, const QString& message, int code)
{
    err << "fendra-cli: " << message << '\n';
    return code;
}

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

int databaseFailure(QTextStream& err, const DbStatus& status)
{
    return failure(err, status.message, status.busy ? ExitDatabaseBusy : ExitDatabase);
}

int openDatabase(ModelDatabase& db, const Call& call, Access access)
{
    QString problem;
    const QString path =
        AppFolders::modelDatabase(call.appDir, call.line.value("db"), &problem).path;
    if (!problem.isEmpty())
        return failure(call.err, problem, ExitDatabase);
    if (!QFileInfo::exists(path))
        return failure(call.err, QStringLiteral("The model database %1 does not exist.").arg(path),
                       ExitDatabase);
    if (call.busyWait_ms)
        db.setBusyWait(*call.busyWait_ms);
    const DbStatus status = access == Access::Read
                                ? db.openReadOnly(path)
                                : db.open(path, nullptr, access == Access::Store);
    if (!db.notice().isEmpty())
        call.err << "fendra-cli: " << db.notice() << '\n';
    return status.ok ? ExitOk : databaseFailure(call.err, status);
}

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

DbRead<QStringList> storedNames(ModelDatabase& db, TableTransfer::Table table)
{
    return table == TableTransfer::Table::Chemicals ? modDBChemOps::ChemicalNames(db)
                                                    : modDBTreatOps::SystemNames(db);
}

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

QString readInput(const QString& path, const QString& what, QByteArray& bytes)
{
    return InputFile::Read(path, what, bytes);
}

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

int notComputed(QTextStream& err, const char* what, const QString& name, const QString& why)
{
    err << "fendra-cli: The stored " << what << " \"" << name << "\" cannot be computed: " << why
        << '\n';
    return ExitNotComputed;
}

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
            notComputed(err, c.what, QString::fromStdString(c.name),
                        QString::fromStdString(c.checked.message));
            return false;
        }
    }
    return true;
}

int loadPrepared(const Call& call, const Pair& pair, ChemicalRecord& preparedChemical,
                 PlantRecord& preparedPlant, QString* databasePath)
{
    ModelDatabase db;
    if (const int failed = openDatabase(db, call))
        return failed;
    if (databasePath)
        *databasePath = db.path();
    const DbRead<ChemicalRecord> chemical = modDBChemOps::LoadChemical(db, pair.chemical);
    if (chemical.impossibleValue)
        return notComputed(call.err, "chemical", pair.chemical, chemical.status.message);
    if (!chemical.status.ok)
        return databaseFailure(call.err, chemical.status);
    DbRead<PlantRecord> plant;
    if (!chemical.value.Name.empty()) {
        plant = modDBTreatOps::LoadSystem(db, pair.plant);
        if (plant.impossibleValue)
            return notComputed(call.err, "treatment plant", pair.plant, plant.status.message);
        if (!plant.status.ok)
            return databaseFailure(call.err, plant.status);
    }
    if (chemical.value.Name.empty() || plant.value.Name.empty()) {
        const bool chem = chemical.value.Name.empty();
        const DbRead<QStringList> stored =
            storedNames(db, chem ? TableTransfer::Table::Chemicals : TableTransfer::Table::Plants);
        if (!stored.status.ok)
            return databaseFailure(call.err, stored.status);
        return notFound(call.err, chem ? "chemical" : "treatment plant",
                        chem ? pair.chemical : pair.plant, stored.value, db.path());
    }
    return prepare(chemical.value, plant.value, preparedChemical, preparedPlant, call.err)
               ? ExitOk
               : ExitNotComputed;
}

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

void printWarnings(const Call& call, const std::vector<std::string>& warnings)
{
    if (warnings.empty())
        return;
    call.out.flush();
    for (const std::string& w : warnings)
        call.err << "warning: " << QString::fromStdString(w) << '\n';
    call.err.flush();
}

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

bool writeText(const QString& path, std::string_view text, const char* what, QTextStream& out,
               QTextStream& err)
{
    if (!writeWhole(path, text, what, out, err))
        return false;
    // At once, so that a program interrupted later has still said which files are complete.
    out << "The " << what << " was written: " << path << '\n' << Qt::flush;
    return true;
}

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

} // namespace CliCommands
