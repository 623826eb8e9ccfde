// SPDX-License-Identifier: GPL-3.0-or-later
// Every number of a few thousand generated computations, bit for bit as recorded: chemicals of
// every type, with half-lives or a Ready Test, with and without the optional inputs, in plants of
// one to three tanks of every type and option, over a wide spread of values, failing ones among
// them, and some pushed to an edge where a number fails. A change that makes the computation faster
// must leave every digit where it was.
#include "model/modFendraCalcs.h"
#include "tests/support/ResultBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A fixed sequence of numbers (splitmix64), the same on every machine and library.
class Draw {
public:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    float uniform(double lo, double hi) { return float(lo + (hi - lo) * unit()); }
    float logUniform(double lo, double hi) { return float(lo * std::pow(hi / lo, unit())); }
    bool chance(double p) { return unit() < p; }
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t m_state = 20270105;
};

ChemicalRecord generatedChemical(Draw& d)
{
    ChemicalRecord c;
    c.Name = "generated";
    c.Type = d.chance(0.01) ? 4 : 1 + d.below(3);
    c.MolarMass = d.logUniform(10, 1000);
    c.DataTemperature_C = d.uniform(0, 40);
    c.WaterSolubility_g = d.logUniform(1e-4, 1e6);
    c.VapourPressure = d.logUniform(1e-8, 1e5);
    c.logKow = d.uniform(-3, 12);
    c.Kaw = d.logUniform(1e-8, 10);
    c.Ksw = d.logUniform(1e-2, 1e8);
    c.Kwa = d.logUniform(0.1, 1e8);
    c.Ksa = d.logUniform(1, 1e12);
    if (d.chance(0.3)) {
        c.UseReadyTest = VbTrue;
        c.ReadyTestValue = d.uniform(0, 100);
    } else {
        c.ReadyTestValue = -1;
        for (float& h : c.HalfLife_h)
            h = d.chance(0.1) ? 1e11f : d.logUniform(0.1, 1e5);
    }
    if (d.chance(0.3)) {
        c.Dissociation = d.below(3);
        c.pKa = d.uniform(-2, 16);
        if (d.chance(0.5))
            c.IonLogDrop = d.uniform(0, 8);
        if (d.chance(0.3))
            c.SludgeKd_Lkg = d.logUniform(1, 1e9);
        if (d.chance(0.5))
            c.HenryEnthalpy_kJmol = d.uniform(0, 150);
        if (d.chance(0.5))
            c.BiodegradationTemperature_C = d.uniform(-5, 60);
    }
    return c;
}

PlantRecord generatedPlant(Draw& d)
{
    PlantRecord p;
    p.Name = "generated";
    p.NumberOfTanks = std::uint8_t(1 + d.below(3));
    p.InfluentFlow = d.logUniform(1, 1e5);
    p.InfluentVSSConc = d.uniform(10, 500);
    p.MTCLiquid = d.uniform(0.01, 1);
    p.MTCGas = d.uniform(0.5, 50);
    for (int t = 0; t < p.NumberOfTanks; ++t) {
        TankRecord& k = p.Tanks[std::size_t(t)];
        k.Type = d.below(NumberOfTankTypes);
        k.Area = d.logUniform(10, 1e5);
        k.Depth = d.uniform(1, 6);
        k.BiosolidsFraction = d.logUniform(1e-5, 0.05);
        k.OutflowVSSConc = d.uniform(1, 300);
        k.SludgeConc = d.uniform(1000, 20000);
        if (d.chance(0.5)) {
            k.UseAeration = VbTrue;
            k.AerationRate = d.logUniform(100, 1e6);
        }
        if (t >= 1 && d.chance(0.5)) {
            k.UseRecycle = VbTrue;
            k.RecycleFlow = d.uniform(0, 1);
        }
        if (d.chance(0.5)) {
            k.UseRemove = VbTrue;
            // Now and then more than the line carries: a negative outflow.
            k.RemoveFlow = d.chance(0.05) ? d.uniform(0, 1.5) : d.uniform(0, 0.05);
        }
    }
    if (d.chance(0.2))
        p.WaterTemperature_C = d.uniform(0, 40);
    if (d.chance(0.2))
        p.pH = d.uniform(4, 10);
    if (d.chance(0.2))
        p.BiodegradationTheta = d.uniform(1, 1.15);
    return p;
}

// A value at the edge of what can be computed: zero where it divides, so large that a product
// overflows a single, or the absolute zero of temperature.
void pushToAnEdge(Draw& d, ChemicalRecord& c, PlantRecord& p, MassBalanceTotals& m)
{
    constexpr float Huge = 3e38f;
    TankRecord& k = p.Tanks[std::size_t(d.below(p.NumberOfTanks))];
    switch (d.below(18)) {
    case 0:
        c.MolarMass = 0;
        break;
    case 1:
        c.MolarMass = 1e-30f;
        break;
    case 2:
        c.VapourPressure = 0;
        break;
    case 3:
        c.WaterSolubility_g = 0;
        break;
    case 4:
        c.HalfLife_h[std::size_t(d.below(NumberOfTankTypes))] = 0;
        break;
    case 5:
        c.logKow = 40;
        break;
    case 6:
        c.Kwa = d.chance(0.5) ? 0 : Huge;
        break;
    case 7:
        c.Ksw = d.chance(0.5) ? 0 : Huge;
        break;
    case 8:
        c.Ksa = Huge;
        break;
    case 9:
        c.DataTemperature_C = -273.15f;
        break;
    case 10:
        (d.chance(0.5) ? p.MTCGas : p.MTCLiquid) = 0;
        break;
    case 11:
        p.InfluentFlow = d.chance(0.5) ? 0 : Huge;
        break;
    case 12:
        k.Area = d.chance(0.5) ? 0 : Huge;
        break;
    case 13:
        k.OutflowVSSConc = 0;
        break;
    case 14:
        k.BiosolidsFraction = 0;
        break;
    case 15:
        k.UseAeration = VbTrue;
        k.AerationRate = Huge;
        break;
    case 16:
        m.InflowChemConc_gm3 = d.chance(0.5) ? 0 : Huge;
        break;
    default:
        k.SludgeConc = Huge;
        break;
    }
}

} // namespace

TEST(ResultBits, GeneratedComputationsKeepEveryDigit)
{
    constexpr int Pairs = 4000;
    Draw d;
    std::vector<std::string> lines;
    int failed = 0;
    for (int i = 0; i < Pairs; ++i) {
        ChemicalRecord c = generatedChemical(d);
        PlantRecord p = generatedPlant(d);
        MassBalanceTotals m;
        m.InflowChemConc_gm3 = d.logUniform(1e-3, 1e3);
        if (d.chance(0.25))
            pushToAnEdge(d, c, p, m);
        TypeArray readyTest{};
        const Result<> r = modFendraCalcs::ComputeSimulation(c, p, m, readyTest);
        failed += r.ok() ? 0 : 1;
        lines.push_back(ResultBits::Line(std::to_string(i), ResultBits::Of(c, p, m, readyTest, r)));
    }
    // Most succeed, and enough fail to cover the failing paths.
    EXPECT_GT(failed, Pairs / 100);
    EXPECT_LT(failed, Pairs / 2);

    const std::string path = FENDRA_TEST_DATA "/result_bits_generated.txt";
    if (ResultBits::RecordIfAsked(path, lines))
        GTEST_SKIP() << "recorded " << path;
    const std::vector<std::string> recorded = ResultBits::ReadLines(path);
    ASSERT_EQ(recorded.size(), lines.size()) << path;
    int differing = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != recorded[i] && ++differing <= 10)
            ADD_FAILURE() << "computation " << i << " differs: " << lines[i] << ", recorded "
                          << recorded[i];
    EXPECT_EQ(differing, 0);
}
