// SPDX-License-Identifier: GPL-3.0-or-later
// The computation runs at every Compute and inside loops of scripted runs: it must not allocate.
// Counts every global allocation made while a successful computation runs.
#include "model/modFendraCalcs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(FendraCalcs, SuccessfulComputationAllocatesNothing)
{
    ChemicalRecord c;
    c.Name = "A chemical whose name is far too long for any short-string buffer";
    c.Type = 1;
    c.MolarMass = 92.14f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 526;
    c.VapourPressure = 3800;
    c.logKow = 2.73f;
    c.UseReadyTest = VbTrue;
    c.ReadyTestValue = 80;
    PlantRecord p;
    p.Name = "A plant whose name is also far too long for any short-string buffer";
    p.NumberOfTanks = 2;
    p.InfluentFlow = 500;
    p.InfluentVSSConc = 120;
    p.MTCLiquid = 0.05f;
    p.MTCGas = 4;
    for (int t = 0; t < 2; ++t) {
        p.Tanks[t].Type = t == 0 ? TankAeration : TankSettling;
        p.Tanks[t].Area = 300;
        p.Tanks[t].Depth = 4;
        p.Tanks[t].BiosolidsFraction = 0.002f;
        p.Tanks[t].OutflowVSSConc = t == 0 ? 2000 : 20;
    }
    p.Tanks[0].UseAeration = VbTrue;
    p.Tanks[0].AerationRate = 10000;
    p.Tanks[1].UseRecycle = VbTrue;
    p.Tanks[1].RecycleFlow = 0.5f;
    p.Tanks[1].SludgeConc = 6000;
    MassBalanceTotals m;
    m.InflowChemConc_gm3 = 0.5f;
    TypeArray table{};

    const long before = allocations.load();
    const auto result = modFendraCalcs::ComputeSimulation(c, p, m, table);
    const long during = allocations.load() - before;
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(during, 0);
}
