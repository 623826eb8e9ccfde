// SPDX-License-Identifier: GPL-3.0-or-later
// uncertainty: a Monte Carlo run of one stored chemical and plant, its summary, sensitivity and
// samples files and its report.

#include "cli/CommandHandlers.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modSpreads.h"
#include "analysis/modUncertainty.h"
#include "cli/CliProgress.h"
#include "cli/CliShared.h"
#include "core/InputFile.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "core/modGeneral.h"

#include <QIODevice>
#include <QTextStream>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace CliCommands {

namespace {

// Reads and checks the spreads file: its spreads, or the sentence that refuses it.
QResult<std::vector<Analysis::SpreadOverride>> readSpreads(const QString& path)
{
    const QResult<QByteArray> bytes = InputFile::Read(path, QStringLiteral("spreads file"));
    if (!bytes)
        return bytes.error();
    std::vector<Analysis::SpreadOverride> overrides;
    const Result<> read = modSpreads::ParseSpreads(
        std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), overrides);
    if (!read)
        return QFailure{QStringLiteral("The spreads file %1 is refused. %2")
                            .arg(path, QString::fromStdString(read.message()))};
    return overrides;
}

// What uncertainty is asked for, every option checked.
struct UncertaintyRequest {
    Pair pair;
    quint64 samples = 0;
    quint64 seed = 0;
    bool latinHypercube = false;
    bool plausibleOnly = false; // keep only plausible plants
    quint64 threads = 0;        // from 1 to 1024; 0 takes every core
    std::optional<QString> spreads;
    QString out;                        // the summary file
    std::optional<QString> sensitivity; // the rank correlations
    std::optional<QString> samplesOut;  // every sample
    std::optional<QString> pdf;         // the report
};

Step<UncertaintyRequest> readUncertaintyRequest(const Call& call)
{
    const CommandLine& line = call.line;
    UncertaintyRequest request;
    const struct {
        const char* name;
        quint64 fallback, low, high;
        quint64& value;
    } counts[] = {
        {"threads", 0, 1, 1024, request.threads},
        {"samples", Analysis::DefaultSamples, 1, Analysis::MaxSamples, request.samples},
        {"seed", 1, 0, std::numeric_limits<quint64>::max(), request.seed},
    };
    for (const auto& c : counts) {
        const QResult<quint64> count = readCount(line, c.name, c.fallback, c.low, c.high);
        if (!count)
            return usageError(call.err, count.message());
        c.value = *count;
    }
    const Step<Pair> pair = readPair(call, bool(call.writers.uncertainty),
                                     {{"out", "summary file"},
                                      {"sensitivity", "sensitivity file"},
                                      {"samples-out", "samples file"},
                                      {"pdf", "PDF file"}});
    if (!pair)
        return pair.error();
    request.pair = *pair;
    request.latinHypercube = line.flag("lhs");
    request.plausibleOnly = line.flag("plausible-only");
    request.spreads = line.optional("spreads");
    request.out = line.value("out");
    request.sensitivity = line.optional("sensitivity");
    request.samplesOut = line.optional("samples-out");
    request.pdf = line.optional("pdf");
    return request;
}

// The run's inputs: the spreads file, and the stored chemical and plant prepared as run prepares
// them. A spread for a field that does not vary in this pair is reported and left out.
Step<Analysis::UncertaintyInput> loadUncertainty(const Call& call,
                                                 const UncertaintyRequest& request)
{
    Analysis::UncertaintyInput input;
    if (request.spreads) {
        QResult<std::vector<Analysis::SpreadOverride>> spreads = readSpreads(*request.spreads);
        if (!spreads)
            return failure(call.err, spreads.message(), ExitUsage);
        input.overrides = std::move(*spreads);
    }
    const Step<Prepared> prepared = loadPrepared(call, request.pair);
    if (!prepared)
        return prepared.error();
    input.chemical = prepared->chemical;
    input.plant = prepared->plant;
    input.inflowConc_gm3 = request.pair.inflow;
    input.samples = request.samples;
    input.seed = request.seed;
    input.latinHypercube = request.latinHypercube;
    input.plausibleOnly = request.plausibleOnly;
    std::vector<std::string> ignored;
    // The values the samples are drawn around: half-lives a Ready Test result gives among them.
    ChemicalRecord base = input.chemical;
    PlantRecord basePlant = input.plant;
    modUncertainty::SamplingBase(base, basePlant);
    const std::vector<modSpreads::VariedInput> varied =
        modSpreads::VariedInputs(base, basePlant, input.overrides, &ignored);
    for (const std::string& field : ignored)
        call.err << "fendra-cli: The spreads file names " << oneLine(QString::fromStdString(field))
                 << ", which is not an input of this chemical and plant; it is left out.\n";
    for (const std::string& warning : modSpreads::SpreadWarnings(varied, input.overrides))
        call.err << "fendra-cli: Warning (spreads file): "
                 << oneLine(QString::fromStdString(warning)) << '\n';
    return input;
}

// The uncertainty report of a finished run.
Step<> writeUncertaintyReport(const Call& call, const UncertaintyRequest& request,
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
    const QResult<> written = call.writers.uncertainty(*request.pdf, report);
    if (!written) {
        call.out.flush();
        return failure(call.err, written.message(), ExitFileNotWritten);
    }
    call.out << "The report was written: " << oneLine(*request.pdf) << '\n' << Qt::flush;
    return {};
}

// Draws the samples, writes the files asked for and prints the count.
Step<> computeUncertainty(const Call& call, const UncertaintyRequest& request,
                          const Analysis::UncertaintyInput& input)
{
    CliProgress progress(stderr, "samples");
    call.err.flush();
    const Analysis::RunControl control = withProgress(request.threads, progress, call.err);
    // Only what the files asked for is kept: the correlations for the sensitivity file and the
    // report's tornado chart; the samples go to their file while the run goes.
    Analysis::UncertaintyInput asked = input;
    asked.sensitivity = request.sensitivity.has_value() || request.pdf.has_value();
    asked.keepSampleInputs = false;
    asked.keepSampleResults = request.pdf.has_value(); // the report's histograms
    Analysis::UncertaintyResult result;
    QResult<> samplesWritten;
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
    // A samples file that could not even be made leaves the run undone, with no failure of its
    // own: the file is what failed then.
    const bool runFailed = !result.finished && !result.sinkFailed &&
                           !(request.samplesOut && !samplesWritten.ok() && result.failure.empty());
    if (runFailed)
        return failure(call.err,
                       QStringLiteral("The computation could not finish: ") +
                           QString::fromStdString(result.failure),
                       ExitNotComputed);
    if (request.samplesOut && !samplesWritten.ok()) {
        call.out.flush();
        call.err << "fendra-cli: The samples file " << oneLine(*request.samplesOut)
                 << " could not be written: " << oneLine(samplesWritten.message()) << '\n';
        return ExitFileNotWritten;
    }

    printWarnings(call, result.warnings);
    if (const Step<> written = writeText(request.out, modAnalysisCsv::SummaryCsv(result),
                                         "summary file", call.out, call.err);
        !written)
        return written.error();
    if (request.sensitivity) {
        if (const Step<> written =
                writeText(*request.sensitivity, modAnalysisCsv::SensitivityCsv(result),
                          "sensitivity file", call.out, call.err);
            !written)
            return written.error();
    }
    if (request.samplesOut)
        call.out << "The samples file was written: " << oneLine(*request.samplesOut) << '\n';
    if (request.pdf) {
        if (const Step<> written = writeUncertaintyReport(call, request, result); !written)
            return written.error();
    }
    const std::size_t failed = result.summary[0].failed;
    call.out << request.samples << " samples, " << failed << " failed, "
             << seconds(progress.seconds()) << '\n';
    if (const std::string plausibility = modUncertainty::PlausibilityText(result);
        !plausibility.empty())
        call.out << QString::fromStdString(plausibility) << '\n';
    return {};
}

} // namespace

int uncertainty(const Call& call)
{
    const Step<UncertaintyRequest> request = readUncertaintyRequest(call);
    if (!request)
        return request.error();
    const Step<Analysis::UncertaintyInput> input = loadUncertainty(call, *request);
    if (!input)
        return input.error();
    if (const Step<> computed = computeUncertainty(call, *request, *input); !computed)
        return computed.error();
    return ExitOk;
}

} // namespace CliCommands
