// SPDX-License-Identifier: GPL-3.0-or-later
// batch: every pair of the chosen chemicals and plants computed into one batch file.

#include "cli/CommandHandlers.h"

#include "batch/StoredBatch.h"
#include "cli/CliProgress.h"
#include "cli/CliShared.h"
#include "core/modFileWriter.h"
#include "model/modAssessment.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QIODevice>
#include <QTextStream>

#include <optional>

namespace CliCommands {

namespace {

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

// Names asked for are all stored: the first that is not is reported as run reports it.
Step<> checkNames(ModelDatabase& db, const Call& call, const BatchRequest& request)
{
    for (const bool plant : {false, true}) {
        const QStringList& asked = plant ? request.plants : request.chemicals;
        const QResult<QString> missing = plant ? StoredBatch::FirstMissingPlant(db, asked)
                                               : StoredBatch::FirstMissingChemical(db, asked);
        if (!missing)
            return databaseFailure(call.err, missing.error());
        if (missing->isEmpty())
            continue;
        const QResult<QStringList> stored =
            plant ? modDBTreatOps::SystemNames(db) : modDBChemOps::ChemicalNames(db);
        if (!stored.ok())
            return databaseFailure(call.err, stored.error());
        return notFound(call.err, plant ? "treatment plant" : "chemical", *missing, stored.value(),
                        db.path());
    }
    return {};
}

// Reads, computes and writes every pair block by block, then prints the count.
Step<> runBatch(const Call& call, const BatchRequest& request, CliProgress& progress)
{
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    if (const Step<> checked = checkNames(db, call, request); !checked)
        return checked.error();

    StoredBatch::Request run;
    run.chemicals = request.chemicals;
    run.plants = request.plants;
    run.inflowConc_gm3 = request.inflow;
    run.dilution = request.dilution;
    if (request.conditions.any())
        run.adjustPlant = [&request](PlantRecord& plant) { request.conditions.applyTo(plant); };
    call.err.flush();
    const Analysis::RunControl control = withProgress(request.threads, progress, call.err);
    StoredBatch::Outcome outcome;
    const QResult<> written = modFileWriter::WriteFile(request.out, [&](QIODevice& device) {
        outcome = StoredBatch::WriteFile(db, run, control, [&device](std::string_view text) {
            const auto n = static_cast<qint64>(text.size());
            return device.write(text.data(), n) == n;
        });
        return outcome.status.ok() && !outcome.sinkStopped;
    });
    progress.finish();
    // A failure of the database is reported as such; the file it broke off is not kept.
    if (!outcome.status)
        return databaseFailure(call.err, outcome.status.error());
    if (!written.ok()) {
        call.out.flush();
        call.err << "fendra-cli: The batch file " << oneLine(request.out)
                 << " could not be written: " << oneLine(written.message()) << '\n';
        return ExitFileNotWritten;
    }
    call.out << "The batch file was written: " << oneLine(request.out) << '\n' << Qt::flush;
    call.out << outcome.pairs << " pairs, " << outcome.failures << " failed, "
             << seconds(progress.seconds()) << '\n';
    if (outcome.warned > 0) {
        call.out.flush();
        call.err << "warning: " << outcome.warned
                 << (outcome.warned == 1 ? " pair has" : " pairs have")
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
    CliProgress progress(stderr, "pairs"); // the time printed counts the reading too
    if (const Step<> done = runBatch(call, *request, progress); !done)
        return done.error();
    return ExitOk;
}

} // namespace CliCommands
