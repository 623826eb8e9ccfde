// SPDX-License-Identifier: GPL-3.0-or-later
// Time to lay out the simulation file of a computed three-tank simulation, and to write it to
// disk through a temporary file.
#include "reports/modSaveCode.h"
#include "tests/support/SampleSimulations.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

SimulationState threeTankSimulation()
{
    SimulationState s;
    s.General.VersionText = "Version 2.11";
    s.General.SimID = "Benchmark";
    s.General.Comments = "three tanks, aerated second tank";
    s.General.SimDate = std::chrono::year(2024) / 3 / 4;
    s.General.SimTime = "10:15:00";
    static_cast<void>(
        Samples::computeInto(s, Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h),
                             Samples::equalTanks(3)));
    return s;
}

void BM_SimulationFileBytes(benchmark::State& state)
{
    const SimulationState s = threeTankSimulation();
    for (auto _ : state) {
        QByteArray bytes = modSaveCode::SimulationFileBytes(s, QStringLiteral("3/4/2024"));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SimulationFileBytes);

void BM_SaveSimulation(benchmark::State& state)
{
    const SimulationState s = threeTankSimulation();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    for (auto _ : state) {
        auto result = modSaveCode::SaveSimulation(path, s);
        benchmark::DoNotOptimize(result.ok());
    }
}
BENCHMARK(BM_SaveSimulation);

} // namespace

BENCHMARK_MAIN();
