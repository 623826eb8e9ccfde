// SPDX-License-Identifier: GPL-3.0-or-later
// Screening and uncertainty at their full sizes: a batch of 1,000 chemicals in 1,000 plants
// (10^6 pairs) computed and its CSV written through the checked writer, and an uncertainty run of
// 100,000 samples with the sensitivity table. Both run on every core and are timed on the wall
// clock, as a user waits for them.
#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modUncertainty.h"
#include "core/modFileWriter.h"
#include "tests/support/SampleSimulations.h"

#include <QIODevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// n chemicals of the three types, their properties and half-lives spread over a few decades.
std::vector<Analysis::BatchChemical> chemicals(int n)
{
    std::vector<Analysis::BatchChemical> list(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ChemicalRecord c = i % 3 == 0   ? Samples::typeOneChemical()
                           : i % 3 == 1 ? Samples::typeTwoChemical()
                                        : Samples::typeThreeReadyTest(float(i % 100));
        c.Name = "Chemical " + std::to_string(i);
        c.logKow = 1.0f + float(i % 50) / 10.0f;
        if (c.ReadyTestValue < 0)
            for (float& h : c.HalfLife_h)
                h *= 1.0f + float(i % 17);
        list[static_cast<std::size_t>(i)].record = c;
    }
    return list;
}

// n plants of one to three tanks with their sizes and flows varied.
std::vector<Analysis::BatchPlant> plants(int n)
{
    std::vector<Analysis::BatchPlant> list(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        PlantRecord p = Samples::equalTanks(1 + i % 3);
        p.Name = "Plant " + std::to_string(i);
        p.InfluentFlow *= 0.5f + float(i % 23) / 10.0f;
        for (int t = 0; t < p.NumberOfTanks; ++t)
            p.Tanks[static_cast<std::size_t>(t)].Area *= 0.5f + float(i % 7) / 4.0f;
        list[static_cast<std::size_t>(i)].record = p;
    }
    return list;
}

void BM_BatchWithFile(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Analysis::BatchInput input;
    input.chemicals = chemicals(n);
    input.plants = plants(n);
    input.inflowConc_gm3 = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screening.csv"));
    for (auto _ : state) {
        const Analysis::BatchResult result = modBatch::RunBatch(input);
        const std::string csv = modAnalysisCsv::BatchCsv(input, result);
        const bool written =
            modFileWriter::WriteFile(path, [&csv](QIODevice& device) {
                return device.write(csv.data(), qint64(csv.size())) == qint64(csv.size());
            }).ok();
        if (!written || result.pairs.size() != std::size_t(n) * std::size_t(n))
            state.SkipWithError("the batch file was not written whole");
        state.counters["failed pairs"] = double(result.failures);
        state.counters["MB"] = double(csv.size()) / 1e6;
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_BatchWithFile)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

void BM_UncertaintyWithSensitivity(benchmark::State& state)
{
    Analysis::UncertaintyInput input;
    input.chemical = Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h);
    input.plant = Samples::activatedSludge();
    modUncertainty::SamplingBase(input.chemical, input.plant);
    input.samples = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const Analysis::UncertaintyResult result = modUncertainty::RunUncertainty(input);
        if (!result.finished || result.sensitivity.empty())
            state.SkipWithError("the uncertainty run did not finish");
        benchmark::DoNotOptimize(result.summary);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UncertaintyWithSensitivity)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
