// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modFendraCalcs.h"
#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace modFendraCalcs;
using namespace Samples;

namespace {

void expectRelative(double actual, double expected, double tolerance = 2e-6)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * tolerance) << "expected " << expected;
}

} // namespace

TEST(FendraCalcs, OneTankAgreesWithHandComputation)
{
    ComputedSimulation r = computeSimulation(typeTwoChemical(), onePrimaryTank());
    ASSERT_TRUE(r.result.ok()) << r.result.message();

    // fs = 0.002*500 / (0.002*500 + 1) = 0.5; k = 0.693 / (0.5 * 10 h).
    const double k = 0.693 / 5.0;
    expectRelative(r.state.Chemical.RateConstantBiomass_h[0], k);
    expectRelative(r.state.Chemical.HalfLifeBiomass_h[0], 5.0);
    // MTCOverall = ZAir / (ZAir/MTCLiquid + ZWater/MTCGas) = 0.01 / (0.1 + 0.1).
    expectRelative(r.state.Plant.MTCOverall, 0.05);

    const TankRecord& t = r.state.Plant.Tanks[0];
    const double dBio = 500 * k * 4;            // ZBiosolids x k x biosolids volume (400 m3 x 0.01)
    const double dVol = 1 * 0.05 * 100;         // ZWater x MTCOverall x area
    const double dOut = 500 * 5000 / 1e6 + 100; // solids part + water part
    expectRelative(t.DBiodegradation, dBio);
    expectRelative(t.DVolatilization, dVol);
    expectRelative(t.DOutflow, dOut);
    EXPECT_EQ(t.DVolatilizationSurface, 0.0f);
    EXPECT_EQ(t.DVolatilizationBubbles, 0.0f);

    const double f = 1.0 / (dBio + dVol + dOut); // influent 1 g/m3 x 100 m3/h / 100 g/mol
    expectRelative(t.Fugacity, f);
    expectRelative(t.Biodegradation_pct, 100 * dBio * f);
    expectRelative(t.Volatilization_pct, 100 * dVol * f);
    expectRelative(r.state.Totals.Effluent_pct, 100 * dOut * f);
    expectRelative(t.HydraulicRetentionTime_h, 396.0 / 100);
    expectRelative(t.BiosolidsRetentionTime_h, 4.0 / (5000.0 / 1e6));
    expectRelative(t.ConcTotal_gm3, 100 * (396 * f + 4 * 500 * f) / 400);
    EXPECT_EQ(r.state.Plant.AeratedTankIndex, NoAeratedTank);
    EXPECT_EQ(r.state.Plant.AeratedBiosolidsVolume, 0.0f);
}

TEST(FendraCalcs, ChemicalParameterEdgeCases)
{
    ChemicalRecord one = typeOneChemical(DegradingEverywhereHalfLives_h);
    one.logKow = 0;
    ComputedSimulation r1 = computeSimulation(one, onePrimaryTank());
    ASSERT_TRUE(r1.result.ok());
    EXPECT_EQ(r1.state.Chemical.Kow, 1.0f);
    EXPECT_EQ(r1.state.Chemical.Ksw, 1.0f);
    EXPECT_EQ(r1.state.Chemical.Temperature_K, 298.15f);

    ChemicalRecord three = typeThreeReadyTest(50);
    three.Kwa = 0;
    ChemicalRecord derived = three;
    Calc calc;
    TypeArray table{};
    DeriveChemicalParameters(calc, derived, table);
    EXPECT_EQ(derived.ZWater, 0.0f);
    EXPECT_EQ(derived.Kaw, 1E+11f);
    EXPECT_EQ(derived.Ksw, 1E+11f);

    ChemicalRecord two = typeTwoChemical();
    two.Kaw = 3;
    ComputedSimulation r2 = computeSimulation(two, onePrimaryTank());
    EXPECT_EQ(r2.state.Chemical.ZWater, 1.0f);
    EXPECT_EQ(r2.state.Chemical.Ksw, 500.0f);
    EXPECT_EQ(r2.state.Chemical.ZAir, 3.0f);
}

TEST(FendraCalcs, ReadyTestRowsTakeTheHigherRowAtTheirEdges)
{
    struct Case {
        float value;
        TypeArray row;
    } cases[] = {
        {100, {10, 1, 1, 200, 1200}},     {70, {10, 1, 1, 200, 1200}},
        {69.99f, {30, 3, 3, 600, 3600}},  {40, {30, 3, 3, 600, 3600}},
        {20, {100, 10, 10, 2000, 12000}}, {19.99f, {300, 30, 30, 6000, 36000}},
        {0, {300, 30, 30, 6000, 36000}},
    };
    for (const Case& c : cases) {
        ComputedSimulation r = computeSimulation(typeThreeReadyTest(c.value), activatedSludge());
        ASSERT_TRUE(r.result.ok()) << r.result.message();
        EXPECT_EQ(r.state.General.ReadyTestHalfLives, c.row) << c.value;
        EXPECT_EQ(r.state.Chemical.HalfLife_h, c.row) << c.value;
        EXPECT_EQ(r.state.Chemical.ReadyTestValue, c.value);
    }
}

namespace {
PlantRecord variant(int which)
{
    PlantRecord p = activatedSludge();
    switch (which) {
    case 0: // the full activated-sludge line
        break;
    case 1: // two tanks, the second recycling and wasting
        p.NumberOfTanks = 2;
        p.Tanks[1].UseRecycle = VbTrue;
        p.Tanks[1].RecycleFlow = 0.3f;
        p.Tanks[1].SludgeConc = 6000;
        p.Tanks[1].UseAeration = VbFalse;
        p.Tanks[1].AerationRate = 0;
        p.Tanks[1].Type = TankSettling;
        p.Tanks[2] = TankRecord{};
        break;
    case 2: // recycle from tanks 2 and 3, two aerated tanks
        p.Tanks[1].UseRecycle = VbTrue;
        p.Tanks[1].RecycleFlow = 0.2f;
        p.Tanks[1].SludgeConc = 4000;
        p.Tanks[0].UseAeration = VbTrue;
        p.Tanks[0].AerationRate = 500;
        break;
    case 3: // one aerated lagoon
        p.NumberOfTanks = 1;
        p.Tanks[0] = tank(TankLagoonAerated, 20000, 3, 0.001f, 40);
        p.Tanks[0].UseAeration = VbTrue;
        p.Tanks[0].AerationRate = 20000;
        break;
    case 4: // facultative lagoon then aerated lagoon, wasting from the first
        p.NumberOfTanks = 2;
        p.Tanks[0] = tank(TankLagoonFacultative, 30000, 2, 0.001f, 60);
        p.Tanks[0].UseRemove = VbTrue;
        p.Tanks[0].RemoveFlow = 0.02f;
        p.Tanks[0].SludgeConc = 10000;
        p.Tanks[1] = tank(TankLagoonAerated, 10000, 3, 0.001f, 30);
        p.Tanks[1].UseAeration = VbTrue;
        p.Tanks[1].AerationRate = 8000;
        break;
    }
    return p;
}

ChemicalRecord chemical(int which)
{
    switch (which) {
    case 0:
        return typeOneChemical(DegradingEverywhereHalfLives_h);
    case 1:
        return typeTwoChemical();
    case 2:
        return typeThreeReadyTest(70);
    case 3:
        return typeThreeReadyTest(40);
    default:
        return typeThreeReadyTest(20);
    }
}
} // namespace

TEST(FendraCalcs, MassBalanceClosesAcrossPlantsAndChemicals)
{
    for (int p = 0; p < 5; ++p) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE("plant " + std::to_string(p) + ", chemical " + std::to_string(c));
            ComputedSimulation r = computeSimulation(chemical(c), variant(p), 2.5f);
            ASSERT_TRUE(r.result.ok()) << r.result.message();
            const auto& m = r.state.Totals;
            EXPECT_NEAR(m.Effluent_gh + r.state.Plant.TotalLosses_gh, m.Influent_gh,
                        1e-4 * m.Influent_gh);
            EXPECT_NEAR(m.Effluent_molh + r.state.Plant.TotalLosses_molh, m.Influent_molh,
                        1e-4 * m.Influent_molh);
            EXPECT_NEAR(m.Effluent_pct + r.state.Plant.TotalLosses_pct, 100.0, 1e-3);
            EXPECT_EQ(m.Influent_pct, 100.0f);

            // Each tank balances by itself: what comes in leaves by a stream or a loss.
            for (int t = 0; t < r.state.Plant.NumberOfTanks; ++t) {
                const TankRecord& k = r.state.Plant.Tanks[t];
                const double in = double(k.InflowFlux_molh) + k.ReturnedFlux_molh;
                const double out = double(k.OutflowFlux_molh) + k.RecycleFlux_molh + k.Losses_molh;
                EXPECT_NEAR(in, out, 1e-4 * in) << "tank " << t;
                if (t + 1 < r.state.Plant.NumberOfTanks) {
                    EXPECT_EQ(k.ReturnedFlux_molh, r.state.Plant.Tanks[t + 1].RecycleFlux_molh);
                }
                // Recycled chemical is not a loss.
                EXPECT_NEAR(k.Losses_molh,
                            double(k.RemoveFlux_molh) + k.Biodegradation_molh +
                                k.Volatilization_molh,
                            1e-6 * (k.Losses_molh + 1e-30));
            }
        }
    }
}

TEST(FendraCalcs, RateConstantFollowsTheTankType)
{
    ComputedSimulation r =
        computeSimulation(typeOneChemical(DegradingEverywhereHalfLives_h), variant(4));
    ASSERT_TRUE(r.result.ok()) << r.result.message();
    const auto& c = r.state.Chemical;
    const TankRecord& facultative = r.state.Plant.Tanks[0];
    const TankRecord& aerated = r.state.Plant.Tanks[1];
    expectRelative(facultative.DBiodegradation, double(c.ZBiosolids) *
                                                    c.RateConstantBiomass_h[TankLagoonFacultative] *
                                                    facultative.BiosolidsVolume);
    // The aerated lagoon uses its own Lagoon - A constant and volatilises by bubbles too.
    expectRelative(aerated.DBiodegradation, double(c.ZBiosolids) *
                                                c.RateConstantBiomass_h[TankLagoonAerated] *
                                                aerated.BiosolidsVolume);
    EXPECT_GT(aerated.DVolatilizationBubbles, 0.0f);
    EXPECT_GT(aerated.DVolatilizationSurface, 0.0f);
    EXPECT_EQ(aerated.DVolatilization,
              aerated.DVolatilizationSurface + aerated.DVolatilizationBubbles);

    ComputedSimulation as =
        computeSimulation(typeOneChemical(DegradingEverywhereHalfLives_h), activatedSludge());
    expectRelative(as.state.Plant.Tanks[1].DBiodegradation,
                   double(as.state.Chemical.ZBiosolids) *
                       as.state.Chemical.RateConstantBiomass_h[TankAeration] *
                       as.state.Plant.Tanks[1].BiosolidsVolume);
}

TEST(FendraCalcs, FlowsOfTwoTanksWithRecycle)
{
    PlantRecord p = variant(1); // tank 2 recycles 0.3, tank 1 wastes 0.005
    ComputedSimulation r = computeSimulation(typeTwoChemical(), p);
    ASSERT_TRUE(r.result.ok());
    const auto& t = r.state.Plant.Tanks;
    const double q = 1000, rec = 0.3f;
    EXPECT_FLOAT_EQ(t[0].ReturnedWaterFlow, float(rec * q));
    EXPECT_FLOAT_EQ(t[0].OutflowWaterFlow, float(q * (1 + rec) - 0.005f * q));
    EXPECT_FLOAT_EQ(t[1].OutflowWaterFlow, float(t[0].OutflowWaterFlow - rec * q));
    EXPECT_FLOAT_EQ(t[0].HydraulicRetentionTime_h, float(t[0].WaterVolume / (q * (1 + rec))));
    EXPECT_GT(t[0].ReturnedFlux_molh, 0.0f);

    // Two aerated tanks: the aerated group starts at the second of them.
    ComputedSimulation g = computeSimulation(typeTwoChemical(), variant(2));
    ASSERT_TRUE(g.result.ok());
    EXPECT_EQ(g.state.Plant.AeratedTankIndex, 1);
    EXPECT_FLOAT_EQ(g.state.Plant.AeratedBiosolidsVolume,
                    g.state.Plant.Tanks[1].BiosolidsVolume +
                        g.state.Plant.Tanks[2].BiosolidsVolume);
}

TEST(FendraCalcs, TypeTwoMatchesTypeOneOfEqualCoefficients)
{
    ComputedSimulation one =
        computeSimulation(typeOneChemical(DegradingEverywhereHalfLives_h), activatedSludge());
    ASSERT_TRUE(one.result.ok());
    ChemicalRecord two = typeTwoChemical();
    two.MolarMass = one.state.Chemical.MolarMass;
    two.Kaw = one.state.Chemical.Kaw;
    two.Ksw = one.state.Chemical.Ksw;
    two.HalfLife_h = one.state.Chemical.HalfLife_h;
    // The overall mass transfer coefficient of type 1 is written with Kaw, of the others with
    // Z values; both are the same two-resistance formula.
    ComputedSimulation r2 = computeSimulation(two, activatedSludge());
    ASSERT_TRUE(r2.result.ok());
    for (int t = 0; t < 3; ++t) {
        EXPECT_NEAR(one.state.Plant.Tanks[t].Biodegradation_pct,
                    r2.state.Plant.Tanks[t].Biodegradation_pct, 1e-3);
        EXPECT_NEAR(one.state.Plant.Tanks[t].Volatilization_pct,
                    r2.state.Plant.Tanks[t].Volatilization_pct, 1e-3);
        EXPECT_NEAR(one.state.Plant.Tanks[t].SludgeRemoval_pct,
                    r2.state.Plant.Tanks[t].SludgeRemoval_pct, 1e-3);
    }
    EXPECT_NEAR(one.state.Totals.Effluent_pct, r2.state.Totals.Effluent_pct, 1e-3);
}

namespace {
bool allFinite(const ComputedSimulation& r)
{
    const auto finite = [](float v) { return std::isfinite(v); };
    const auto& c = r.state.Chemical;
    for (int i = 0; i < 5; ++i)
        if (!finite(c.RateConstantBiomass_h[i]) || !finite(c.HalfLifeBiomass_h[i]))
            return false;
    for (float v : {c.ZAir, c.ZWater, c.ZBiosolids, c.Kaw, c.Ksw, c.HenrysLawConstant,
                    r.state.Plant.MTCOverall, r.state.Plant.AeratedRetentionTime_h,
                    r.state.Plant.TotalLosses_pct, r.state.Totals.Effluent_pct,
                    r.state.Totals.InflowChemConc_molm3, r.state.Totals.Influent_molh})
        if (!finite(v))
            return false;
    for (const TankRecord& k : r.state.Plant.Tanks)
        for (float v : {k.Fugacity, k.ZOutflow, k.ZRecycle, k.ZRemove, k.HydraulicRetentionTime_h,
                        k.BiosolidsRetentionTime_h, k.Biodegradation_pct, k.Losses_pct,
                        k.ConcTotal_gm3, k.OutflowFlux_gh, k.SludgeRemoval_pct})
            if (!finite(v))
                return false;
    return true;
}
} // namespace

TEST(FendraCalcs, FailuresNameQuantityAndTankAndLeaveNoNonFiniteNumber)
{
    struct Case {
        const char* what;
        ChemicalRecord chem;
        PlantRecord plant;
        float inflow;
        const char* expected;
    };
    PlantRecord negative = activatedSludge();
    negative.Tanks[2].RecycleFlow = 1; // more is pumped back than reaches the settler
    negative.Tanks[2].RemoveFlow = 1;
    PlantRecord fourTanks = activatedSludge();
    fourTanks.NumberOfTanks = 4;
    fourTanks.Tanks[3] = fourTanks.Tanks[2];
    PlantRecord noGas = onePrimaryTank();
    noGas.MTCGas = 0;
    PlantRecord allWasted = onePrimaryTank();
    allWasted.Tanks[0].UseRemove = VbTrue;
    allWasted.Tanks[0].RemoveFlow = 1;
    allWasted.Tanks[0].SludgeConc = 5000;
    PlantRecord noSolidsOut = onePrimaryTank();
    noSolidsOut.Tanks[0].OutflowVSSConc = 0;
    ChemicalRecord noSorption = typeTwoChemical();
    noSorption.Ksw = 0;
    ChemicalRecord noVapour = typeOneChemical(DegradingEverywhereHalfLives_h);
    noVapour.VapourPressure = 0;
    // Values the dialogs refuse, as stored by another program.
    PlantRecord negativeRemoval = onePrimaryTank();
    negativeRemoval.Tanks[0].UseRemove = VbTrue;
    negativeRemoval.Tanks[0].RemoveFlow = -0.2f;
    negativeRemoval.Tanks[0].SludgeConc = 5000;
    PlantRecord negativeVss = onePrimaryTank();
    negativeVss.InfluentVSSConc = -10;
    PlantRecord negativeBiosolids = onePrimaryTank();
    negativeBiosolids.Tanks[0].BiosolidsFraction = -0.5f;
    ChemicalRecord negativeHalfLife = typeTwoChemical();
    negativeHalfLife.HalfLife_h[TankPrimary] = -2;

    const Case cases[] = {
        {"negative outflow", typeOneChemical(DegradingEverywhereHalfLives_h), negative, 1,
         "Tank 3: the outflow water flow is negative (-5 m\u00B3/h)"},
        {"four tanks", typeOneChemical(DegradingEverywhereHalfLives_h), fourTanks, 1,
         "one, two or three tanks"},
        {"zero inflow", typeOneChemical(DegradingEverywhereHalfLives_h), activatedSludge(), 0,
         "inflow concentration is zero"},
        {"gas coefficient zero", typeOneChemical(DegradingEverywhereHalfLives_h), noGas, 1,
         "gas phase coefficient is zero"},
        {"all water wasted", typeTwoChemical(), allWasted, 1,
         "Tank 1: cannot compute the Z value of the outflow"},
        {"no solids leave", typeTwoChemical(), noSolidsOut, 1,
         "Tank 1: cannot compute the biosolids retention time"},
        {"Ksw zero", noSorption, onePrimaryTank(), 1, "rate constant"},
        {"vapour pressure zero", noVapour, onePrimaryTank(), 1, "Z value of water"},
        {"negative removal", typeTwoChemical(), negativeRemoval, 1,
         "Tank 1: the removed water flow is negative (-20 m\u00B3/h)"},
        {"negative influent VSS", typeTwoChemical(), negativeVss, 1,
         "The influent VSS flow is negative (-1000 g/h)"},
        {"negative biosolids", typeTwoChemical(), negativeBiosolids, 1,
         "Tank 1: the biosolids volume is negative (-200 m\u00B3)"},
        {"negative half-life", negativeHalfLife, onePrimaryTank(), 1,
         "Tank 1: the biodegradation came out as "},
    };
    for (const Case& c : cases) {
        ComputedSimulation r = computeSimulation(c.chem, c.plant, c.inflow);
        EXPECT_FALSE(r.result.ok()) << c.what;
        EXPECT_NE(r.result.message().find(c.expected), std::string::npos)
            << c.what << ": " << r.result.message();
        EXPECT_TRUE(allFinite(r)) << c.what;
    }
}

TEST(FendraCalcs, ComputingTwiceGivesTheSameResults)
{
    ComputedSimulation a =
        computeSimulation(typeOneChemical(DegradingEverywhereHalfLives_h), activatedSludge());
    ComputedSimulation b = a;
    b.result = ComputeSimulation(b.state.Chemical, b.state.Plant, b.state.Totals,
                                 b.state.General.ReadyTestHalfLives);
    ASSERT_TRUE(b.result.ok());
    EXPECT_EQ(a.state.Plant.Tanks[2].Fugacity, b.state.Plant.Tanks[2].Fugacity);
    EXPECT_EQ(a.state.Totals.Effluent_gh, b.state.Totals.Effluent_gh);
}
