// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one complete steady-state computation for a one-tank and a three-tank plant, beside a
// bare kernel of the same equations (doubles, no checks, no records) timed in the same run.
#include "bench/ModelKernel.h"
#include "model/modFendraCalcs.h"
#include "tests/support/SampleSimulations.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// On a shared machine the fastest of several repetitions is the steadiest figure.
double fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

struct Case {
    ChemicalRecord chem;
    PlantRecord plant;
};

Case sampleCase(int tanks)
{
    return {Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h),
            Samples::equalTanks(tanks)};
}

ModelKernel::Inputs kernelInputs(const Case& c, double inflow)
{
    ModelKernel::Inputs in;
    const ChemicalRecord& k = c.chem;
    in.chemType = k.Type;
    in.molarMass = k.MolarMass;
    in.temperatureC = k.DataTemperature_C;
    in.solubility = k.WaterSolubility_g;
    in.vapourPressure = k.VapourPressure;
    in.logKow = k.logKow;
    in.kaw = k.Kaw;
    in.ksw = k.Ksw;
    in.kwa = k.Kwa;
    in.ksa = k.Ksa;
    for (int i = 0; i < 5; ++i)
        in.halfLife_h[i] = k.HalfLife_h[i];
    const PlantRecord& p = c.plant;
    in.tanks = p.NumberOfTanks;
    in.influentFlow = p.InfluentFlow;
    in.influentVss = p.InfluentVSSConc;
    in.mtcLiquid = p.MTCLiquid;
    in.mtcGas = p.MTCGas;
    in.inflowConc = inflow;
    for (int t = 0; t < in.tanks; ++t) {
        const TankRecord& s = p.Tanks[t];
        ModelKernel::Tank& d = in.tank[t];
        d.type = s.Type;
        d.aerated = s.UseAeration == VbTrue;
        d.recycle = s.UseRecycle == VbTrue;
        d.remove = s.UseRemove == VbTrue;
        d.aerationRate = s.AerationRate;
        d.area = s.Area;
        d.depth = s.Depth;
        d.biosolidsFraction = s.BiosolidsFraction;
        d.recycleFlow = s.RecycleFlow;
        d.removeFlow = s.RemoveFlow;
        d.sludgeConc = s.SludgeConc;
        d.outflowVss = s.OutflowVSSConc;
    }
    return in;
}

void BM_ComputeSimulation(benchmark::State& state)
{
    const Case c = sampleCase(static_cast<int>(state.range(0)));
    ChemicalRecord chem = c.chem;
    PlantRecord p = c.plant;
    MassBalanceTotals totals;
    totals.InflowChemConc_gm3 = 1;
    TypeArray readyTest{};
    for (auto _ : state) {
        auto result = modFendraCalcs::ComputeSimulation(chem, p, totals, readyTest);
        benchmark::DoNotOptimize(result.ok());
        benchmark::DoNotOptimize(totals.Effluent_gh);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComputeSimulation)->Arg(1)->Arg(3)->ComputeStatistics("min", fastest);

void BM_BareKernel(benchmark::State& state)
{
    const Case c = sampleCase(static_cast<int>(state.range(0)));
    ModelKernel::Inputs in = kernelInputs(c, 1);
    ModelKernel::Outputs out{};

    // The kernel must compute what the model computes, or the comparison means nothing.
    ChemicalRecord chem = c.chem;
    PlantRecord p = c.plant;
    MassBalanceTotals totals;
    totals.InflowChemConc_gm3 = 1;
    TypeArray readyTest{};
    static_cast<void>(modFendraCalcs::ComputeSimulation(chem, p, totals, readyTest));
    ModelKernel::compute(in, out);
    if (std::abs(out.effluentPct - totals.Effluent_pct) > 1e-4 * std::abs(out.effluentPct) ||
        std::abs(out.totalPct - p.TotalLosses_pct) > 1e-4 * std::abs(out.totalPct)) {
        state.SkipWithError("the kernel disagrees with ComputeSimulation");
        return;
    }

    for (auto _ : state) {
        benchmark::DoNotOptimize(&in);
        ModelKernel::compute(in, out);
        benchmark::DoNotOptimize(out.effluentG);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareKernel)->Arg(1)->Arg(3)->ComputeStatistics("min", fastest);

} // namespace

BENCHMARK_MAIN();
