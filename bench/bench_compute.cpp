// Time of one complete steady-state computation for a one-tank and a three-tank plant.
#include "SampleSimulations.h"
#include "modFendraCalcs.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ComputeSimulation(benchmark::State& state)
{
    const ChemicalRecord chem0 = Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h);
    const PlantRecord plant0 = Samples::equalTanks(static_cast<int>(state.range(0)));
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
