// Time of one complete steady-state computation for a one-tank and a three-tank plant.
#include "modFendraCalcs.h"

#include <benchmark/benchmark.h>

namespace {

ChemicalRecord chemical()
{
    ChemicalRecord c;
    c.Type = 1;
    c.MolarMass = 128.2f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 31;
    c.VapourPressure = 10.4f;
    c.logKow = 3.3f;
    c.HalfLife_h = {100, 8, 8, 200, 1000};
    return c;
}

PlantRecord plant(int tanks)
{
    PlantRecord p;
    p.NumberOfTanks = static_cast<std::uint8_t>(tanks);
    p.InfluentFlow = 1000;
    p.InfluentVSSConc = 150;
    p.MTCLiquid = 0.07f;
    p.MTCGas = 5;
    for (int t = 0; t < tanks; ++t) {
        TankRecord& k = p.Tanks[t];
        k.Type = t == 0 ? TankPrimary : t == 1 ? TankAeration : TankSettling;
        k.Area = 500;
        k.Depth = 3.5f;
        k.BiosolidsFraction = 0.003f;
        k.OutflowVSSConc = t == 1 ? 2500 : 60;
    }
    if (tanks == 3) {
        p.Tanks[1].UseAeration = VbTrue;
        p.Tanks[1].AerationRate = 30000;
        p.Tanks[2].UseRecycle = VbTrue;
        p.Tanks[2].RecycleFlow = 0.5f;
        p.Tanks[2].UseRemove = VbTrue;
        p.Tanks[2].RemoveFlow = 0.01f;
        p.Tanks[2].SludgeConc = 8000;
    }
    return p;
}

void BM_ComputeSimulation(benchmark::State& state)
{
    const ChemicalRecord chem0 = chemical();
    const PlantRecord plant0 = plant(static_cast<int>(state.range(0)));
    ChemicalRecord chem = chem0;
    PlantRecord p = plant0;
    MassBalanceTotals totals;
    totals.InflowChemConc_gm3 = 1;
    TypeArray readyTest{};
    for (auto _ : state) {
        auto result = modFendraCalcs::ComputeSimulation(chem, p, totals, readyTest);
        benchmark::DoNotOptimize(result.Finished);
        benchmark::DoNotOptimize(totals.Effluent_gh);
    }
}
BENCHMARK(BM_ComputeSimulation)->Arg(1)->Arg(3);

} // namespace

BENCHMARK_MAIN();
