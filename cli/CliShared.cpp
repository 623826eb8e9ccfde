// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliShared.h"

#include "cli/CliProgress.h"
#include "core/AppFolders.h"
#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/ShownText.h"
#include "core/modFileWriter.h"
#include "model/modSimulationInputs.h"
#include "store/StoredInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QFileInfo>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <utility>

namespace CliCommands {

ExitCode failure(QTextStream& err, const QString& message, ExitCode code)
{
    err << "fendra-cli: " << oneLine(message) << '\n';
    return code;
}

QString oneLine(const QString& name)
{
    return ShownText::OneLine(name);
}

ExitCode databaseFailure(QTextStream& err, const QFailure& failed)
{
    return failure(err, failed.message, failed.busy() ? ExitDatabaseBusy : ExitDatabase);
}

Step<> openDatabase(ModelDatabase& db, const Call& call, Access access)
{
    const QResult<AppFolders::DatabaseChoice> choice =
        AppFolders::modelDatabase(call.appDir, call.line.value("db"));
    if (!choice)
        return failure(call.err, choice.message(), ExitDatabase);
    const QString path = choice->path;
    if (!QFileInfo::exists(path))
        return failure(call.err, QStringLiteral("The model database %1 does not exist.").arg(path),
                       ExitDatabase);
    if (call.busyWait_ms)
        db.setBusyWait(*call.busyWait_ms);
    const QResult<> status = access == Access::Read
                                 ? db.openReadOnly(path)
                                 : db.open(path, nullptr, access == Access::Store);
    if (!db.notice().isEmpty())
        call.err << "fendra-cli: " << oneLine(db.notice()) << '\n';
    if (!status)
        return databaseFailure(call.err, status.error());
    return {};
}

ExitCode notFound(QTextStream& err, const char* what, const QString& name,
                  const QStringList& stored, const QString& dbPath)
{
    err << "fendra-cli: " << StoredInputs::NotStoredSentence(what, name, dbPath) << '\n';
    const QString folded = name.toCaseFolded();
    QStringList near;
    for (const QString& s : stored) {
        if (s.toCaseFolded().contains(folded))
            near << s;
    }
    if (near.isEmpty()) {
        err << "No stored " << what << " name contains \"" << oneLine(name) << "\".\n";
    } else {
        err << "Stored " << what << " names that contain \"" << oneLine(name) << "\":\n";
        for (const QString& s : near)
            err << "  " << oneLine(s) << '\n';
    }
    return ExitNotFound;
}

QResult<QStringList> storedNames(ModelDatabase& db, TableTransfer::Table table)
{
    return table == TableTransfer::Table::Chemicals ? modDBChemOps::ChemicalNames(db)
                                                    : modDBTreatOps::SystemNames(db);
}

QResult<float> readInflow(const QString& text)
{
    return AssessmentText::ReadInflow(text);
}

namespace {

// One override of a plant condition: a number that follows the rule of the plant's field.
QResult<std::optional<float>> readCondition(const CommandLine& line, const char* option,
                                            const InputFields::Field& field)
{
    if (!line.given(option))
        return std::optional<float>();
    const QString text = line.value(option);
    const QString prefix = QStringLiteral("--%1: ").arg(QLatin1String(option));
    double value = 0;
    if (NumberText::CheckEntryText(text, InputFields::EntryRule::Any, &value) !=
        NumberText::EntryCheck::Passed)
        return QFailure{prefix + QStringLiteral("\"%1\" is not a number.").arg(text)};
    if (!InputFields::Passes(field.rule, value))
        return QFailure{prefix + QStringLiteral("the %1 is %2%3; it must be %4.")
                                     .arg(QLatin1String(field.caption), text.trimmed(),
                                          QString::fromUtf8(field.unit),
                                          QString::fromUtf8(InputFields::RuleText(field.rule)))};
    return std::optional<float>(static_cast<float>(value));
}

} // namespace

void ConditionOverrides::applyTo(PlantRecord& plant) const
{
    if (waterTemperature_C)
        plant.WaterTemperature_C = waterTemperature_C;
    if (pH)
        plant.pH = pH;
}

QResult<ConditionOverrides> readConditionOverrides(const CommandLine& line)
{
    using namespace InputFields;
    const QResult<std::optional<float>> temperature =
        readCondition(line, "temperature", PlantOptionalFields[PlantWaterTemperature]);
    if (!temperature)
        return temperature.error();
    const QResult<std::optional<float>> pH =
        readCondition(line, "ph", PlantOptionalFields[PlantPH]);
    if (!pH)
        return pH.error();
    return ConditionOverrides{*temperature, *pH};
}

QResult<std::optional<float>> readDilution(const CommandLine& line)
{
    if (!line.given("dilution"))
        return std::optional<float>();
    QString problem;
    const std::optional<float> dilution =
        AssessmentText::ReadDilution(line.value("dilution"), problem);
    if (!dilution)
        return QFailure{QStringLiteral("--dilution: ") + problem};
    return dilution;
}

Step<> checkOutputs(const Call& call, std::initializer_list<Output> outputs)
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
    if (call.line.given("measurements"))
        inputs.append({call.line.value("measurements"), QStringLiteral("measurements file")});
    const QResult<> checked = modFileWriter::CheckTargets(
        targets,
        AppFolders::chooseDatabase(call.appDir, AppFolders::userDataFolder(), call.line.value("db"))
            .path,
        inputs);
    if (!checked)
        return failure(call.err, checked.message(), ExitUsage);
    return {};
}

Step<Pair> readPair(const Call& call, bool canWritePdf, std::initializer_list<Output> outputs)
{
    if (call.line.given("pdf") && !canWritePdf)
        return usageError(call.err,
                          QStringLiteral("This build of fendra-cli cannot write reports."));
    const QResult<float> inflow = readInflow(call.line.value("inflow"));
    if (!inflow)
        return usageError(call.err, inflow.message());
    if (const Step<> checked = checkOutputs(call, outputs); !checked)
        return checked.error();
    return Pair{call.line.value("chemical"), call.line.value("plant"), *inflow};
}

ExitCode notComputed(QTextStream& err, const char* what, const QString& name, const QString& why)
{
    err << "fendra-cli: The stored " << what << " \"" << oneLine(name)
        << "\" cannot be computed: " << oneLine(why) << '\n';
    return ExitNotComputed;
}

Step<Prepared> loadPrepared(const Call& call, const Pair& pair)
{
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    using StoredInputs::Refusal;
    StoredInputs::Loaded<ChemicalRecord> chemical = StoredInputs::LoadChemical(db, pair.chemical);
    if (chemical.refusal == Refusal::StoredValue)
        return notComputed(call.err, "chemical", pair.chemical, chemical.status.message());
    if (chemical.refusal == Refusal::Database)
        return databaseFailure(call.err, chemical.status.error());
    StoredInputs::Loaded<PlantRecord> plant;
    if (chemical.refusal != Refusal::NotStored) {
        plant = StoredInputs::LoadPlant(db, pair.plant);
        if (plant.refusal == Refusal::StoredValue)
            return notComputed(call.err, "treatment plant", pair.plant, plant.status.message());
        if (plant.refusal == Refusal::Database)
            return databaseFailure(call.err, plant.status.error());
    }
    if (chemical.refusal == Refusal::NotStored || plant.refusal == Refusal::NotStored) {
        const bool chem = chemical.refusal == Refusal::NotStored;
        const QResult<QStringList> stored =
            storedNames(db, chem ? TableTransfer::Table::Chemicals : TableTransfer::Table::Plants);
        if (!stored.ok())
            return databaseFailure(call.err, stored.error());
        return notFound(call.err, chem ? "chemical" : "treatment plant",
                        chem ? pair.chemical : pair.plant, stored.value(), db.path());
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
    Prepared prepared;
    prepared.databasePath = db.path();
    prepared.chemical = std::move(chemical.prepared.record);
    prepared.plant = std::move(plant.prepared.record);
    return prepared;
}

QResult<quint64> readCount(const CommandLine& line, const char* name, quint64 fallback, quint64 low,
                           quint64 high)
{
    if (!line.given(name))
        return fallback;
    const QString text = line.value(name);
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok || value < low || value > high)
        return QFailure{QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\".")
                            .arg(QLatin1String(name))
                            .arg(low)
                            .arg(high)
                            .arg(text)};
    return value;
}

void printWarnings(const Call& call, const std::vector<std::string>& warnings)
{
    if (warnings.empty())
        return;
    call.out.flush();
    for (const std::string& w : warnings)
        call.err << "warning: " << oneLine(QString::fromStdString(w)) << '\n';
    call.err.flush();
}

Step<> writeWhole(const QString& path, std::string_view text, const char* what, QTextStream& out,
                  QTextStream& err)
{
    const QResult<> written = modFileWriter::WriteFile(path, [&text](QIODevice& device) {
        // In slices, so that a failing write stops early.
        constexpr std::size_t slice = std::size_t{1} << 22;
        for (std::size_t at = 0; at < text.size(); at += slice) {
            const qint64 n = static_cast<qint64>(std::min(slice, text.size() - at));
            if (device.write(text.data() + at, n) != n)
                return false;
        }
        return true;
    });
    if (!written.ok()) {
        out.flush();
        err << "fendra-cli: The " << what << ' ' << oneLine(path)
            << " could not be written: " << oneLine(written.message()) << '\n';
        return ExitFileNotWritten;
    }
    return {};
}

Step<> writeText(const QString& path, std::string_view text, const char* what, QTextStream& out,
                 QTextStream& err)
{
    if (const Step<> written = writeWhole(path, text, what, out, err); !written)
        return written;
    // At once, so that a program interrupted later has still said which files are complete.
    out << "The " << what << " was written: " << oneLine(path) << '\n' << Qt::flush;
    return {};
}
Analysis::RunControl withProgress(quint64 threads, CliProgress& progress, QTextStream& err)
{
    Analysis::RunControl control;
    control.threads = static_cast<unsigned>(threads);
    control.progress = [&progress](std::size_t done, std::size_t total) {
        progress.update(done, total);
    };
    auto said = std::make_shared<bool>(false);
    control.fewerThreads = [&err, said](unsigned started, unsigned wanted) {
        if (std::exchange(*said, true))
            return;
        err << "fendra-cli: The system would start only " << std::max(started, 1u) << " of the "
            << wanted << " threads asked for (a limit on memory or processes); the run goes on "
            << (started <= 1 ? "with one." : "with those.") << '\n'
            << Qt::flush;
    };
    return control;
}

QString seconds(double s)
{
    return QString::number(s, 'f', 2) + QStringLiteral(" s");
}

} // namespace CliCommands
