// SPDX-License-Identifier: GPL-3.0-or-later
// uncertainty: a Monte Carlo run of one stored chemical and plant, its summary, sensitivity and
// samples files and its report.

#include "cli/CommandHandlers.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modSpreads.h"
#include "analysis/modUncertainty.h"
#include "cli/CliProgress.h"
#include "cli/CliShared.h"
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

} // namespace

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

} // namespace CliCommands
