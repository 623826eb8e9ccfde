// SPDX-License-Identifier: GPL-3.0-or-later
// batch: every pair of the chosen chemicals and plants computed into one batch file.

#include "cli/CommandHandlers.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "cli/CliProgress.h"
#include "cli/CliShared.h"
#include "model/modAssessment.h"
#include "model/modSimulationInputs.h"
#include "store/StoredInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QTextStream>

#include <optional>

namespace CliCommands {

namespace {

// The stored names a batch takes, in table order: those asked for, or every one. A name asked
// for that is not stored is reported as run reports it.
Step<QStringList> selectNames(const QStringList& stored, const QStringList& asked, const char* what,
                              const QString& dbPath, QTextStream& err)
{
    StoredInputs::Selection selection = StoredInputs::SelectNames(stored, asked);
    if (selection.missing)
        return notFound(err, what, *selection.missing, stored, dbPath);
    return std::move(selection.names);
}

// What batch is asked for, every option checked.
struct BatchRequest {
    float inflow = 0;
    float dilution = float(modAssessment::DefaultDilution);
    quint64 threads = 0; // from 1 to 1024; 0 takes every core
    QString out;
    QStringList chemicals; // as given; none takes every stored chemical
    QStringList plants;
    ConditionOverrides conditions; // --temperature and --ph for every plant
};

Step<BatchRequest> readBatchRequest(const Call& call)
{
    const CommandLine& line = call.line;
    BatchRequest request;
    const QResult<quint64> threads = readCount(line, "threads", 0, 1, 1024);
    if (!threads)
        return usageError(call.err, threads.message());
    const QResult<float> inflow = readInflow(line.value("inflow"));
    if (!inflow)
        return usageError(call.err, inflow.message());
    const QResult<std::optional<float>> dilution = readDilution(line);
    if (!dilution)
        return usageError(call.err, dilution.message());
    if (const Step<> checked = checkOutputs(call, {{"out", "batch file"}}); !checked)
        return checked.error();
    request.threads = *threads;
    request.inflow = *inflow;
    request.dilution = dilution->value_or(request.dilution);
    request.out = line.value("out");
    request.chemicals = line.repeated.value(QStringLiteral("chemical"));
    request.plants = line.repeated.value(QStringLiteral("plant"));
    const QResult<ConditionOverrides> conditions = readConditionOverrides(line);
    if (!conditions)
        return usageError(call.err, conditions.message());
    request.conditions = *conditions;
    return request;
}

// The chemicals and plants of the batch, loaded and prepared as run prepares them.
Step<Analysis::BatchInput> loadBatch(const Call& call, const BatchRequest& request)
{
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    const QResult<QStringList> storedChemicals = modDBChemOps::ChemicalNames(db);
    if (!storedChemicals.ok())
        return databaseFailure(call.err, storedChemicals.error());
    const QResult<QStringList> storedPlants = modDBTreatOps::SystemNames(db);
    if (!storedPlants.ok())
        return databaseFailure(call.err, storedPlants.error());
    const Step<QStringList> chemicalNames =
        selectNames(storedChemicals.value(), request.chemicals, "chemical", db.path(), call.err);
    if (!chemicalNames)
        return chemicalNames.error();
    const Step<QStringList> plantNames =
        selectNames(storedPlants.value(), request.plants, "treatment plant", db.path(), call.err);
    if (!plantNames)
        return plantNames.error();

    Analysis::BatchInput input;
    input.inflowConc_gm3 = request.inflow;
    input.dilution = request.dilution;
    // A stored value that is not what its column holds fails its pairs, as one that breaks the
    // entry rules does.
    StoredInputs::Chosen chosen = StoredInputs::Load(db, *chemicalNames, *plantNames);
    if (!chosen.status)
        return databaseFailure(call.err, chosen.status.error());
    input.chemicals = std::move(chosen.chemicals);
    input.plants = std::move(chosen.plants);
    for (modSimulationInputs::PreparedPlant& plant : input.plants)
        request.conditions.applyTo(plant.record);
    return input;
}

// Computes every pair, writes the batch file and prints the count.
Step<> computeBatch(const Call& call, const BatchRequest& request,
                    const Analysis::BatchInput& input, CliProgress& progress)
{
    call.err.flush();
    const Analysis::RunControl control = withProgress(request.threads, progress, call.err);
    const Analysis::BatchResult result = modBatch::RunBatch(input, control);
    progress.finish();
    const std::string text = modAnalysisCsv::BatchCsv(input, result, control);
    if (const Step<> written = writeText(request.out, text, "batch file", call.out, call.err);
        !written)
        return written.error();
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
    return {};
}

} // namespace

int batch(const Call& call)
{
    const Step<BatchRequest> request = readBatchRequest(call);
    if (!request)
        return request.error();
    CliProgress progress(stderr, "pairs"); // the time printed counts the loading too
    const Step<Analysis::BatchInput> input = loadBatch(call, *request);
    if (!input)
        return input.error();
    if (const Step<> computed = computeBatch(call, *request, *input, progress); !computed)
        return computed.error();
    return ExitOk;
}

} // namespace CliCommands
