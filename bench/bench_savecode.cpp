// Time to lay out the simulation file of a computed three-tank simulation, and to write it to
// disk through a temporary file.
#include "modFendraCalcs.h"
#include "modSaveCode.h"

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
    ChemicalRecord& c = s.Chemical;
    c.Name = "Naphthalene";
    c.Type = 1;
    c.MolarMass = 128.2f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 31;
    c.VapourPressure = 10.4f;
    c.logKow = 3.3f;
    c.HalfLife_h = {100, 8, 8, 200, 1000};
    PlantRecord& p = s.Plant;
    p.Name = "Three tanks";
    p.NumberOfTanks = 3;
    p.InfluentFlow = 1000;
    p.InfluentVSSConc = 150;
    p.MTCLiquid = 0.07f;
    p.MTCGas = 5;
    for (int t = 0; t < 3; ++t) {
        TankRecord& k = p.Tanks[t];
        k.Type = t == 0 ? TankPrimary : t == 1 ? TankAeration : TankSettling;
        k.Area = 500;
        k.Depth = 3.5f;
        k.BiosolidsFraction = 0.003f;
        k.OutflowVSSConc = t == 1 ? 2500 : 60;
    }
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].AerationRate = 30000;
    p.Tanks[2].UseRecycle = VbTrue;
    p.Tanks[2].RecycleFlow = 0.5f;
    p.Tanks[2].UseRemove = VbTrue;
    p.Tanks[2].RemoveFlow = 0.01f;
    p.Tanks[2].SludgeConc = 8000;
    s.Totals.InflowChemConc_gm3 = 1;
    modFendraCalcs::ComputeSimulation(s.Chemical, s.Plant, s.Totals, s.General.ReadyTestHalfLives);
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
        benchmark::DoNotOptimize(result.ok);
    }
}
BENCHMARK(BM_SaveSimulation);

} // namespace

BENCHMARK_MAIN();
