// SPDX-License-Identifier: GPL-3.0-or-later
// batch: every pair of the chosen chemicals and plants computed into one batch file.

#include "cli/CommandHandlers.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "cli/CliProgress.h"
#include "cli/CliShared.h"
#include "model/modAssessment.h"
#include "model/modSimulationInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QTextStream>

#include <optional>

namespace CliCommands {

namespace {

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
    for (const QString& name : *chemicalNames) {
        const DbRead<ChemicalRecord> stored = modDBChemOps::LoadChemical(db, name);
        if (!stored.status.ok && !stored.impossibleValue)
            return databaseFailure(call.err, stored.status);
        Analysis::BatchChemical& c = input.chemicals.emplace_back();
        c.problem = modSimulationInputs::PrepareChemical(stored.value, c.record).message;
        if (stored.impossibleValue) {
            c.record.Name = name.toStdString();
            c.problem = stored.status.message.toStdString();
        }
    }
    for (const QString& name : *plantNames) {
        const DbRead<PlantRecord> stored = modDBTreatOps::LoadSystem(db, name);
        if (!stored.status.ok && !stored.impossibleValue)
            return databaseFailure(call.err, stored.status);
        Analysis::BatchPlant& p = input.plants.emplace_back();
        p.problem = modSimulationInputs::PreparePlant(stored.value, p.record).message;
        if (stored.impossibleValue) {
            p.record.Name = name.toStdString();
            p.problem = stored.status.message.toStdString();
        }
    }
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

} // namespace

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

} // namespace CliCommands
