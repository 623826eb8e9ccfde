// SPDX-License-Identifier: GPL-3.0-or-later
// The plant's conditions in the computation: the neutral fraction of acids and bases, the
// Henry's law constant and the air-water partition at the plant's temperature, the half-lives
// at the plant, a measured Kd, each against hand computation; and what they do to a plant's
// removal.

#include "model/modConditions.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"
#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace Samples;

struct Computed {
    ChemicalRecord chem;
    PlantRecord plant;
    MassBalanceTotals totals;
};

Computed compute(ChemicalRecord chem, PlantRecord plant)
{
    Computed c{std::move(chem), std::move(plant), {}};
    c.totals.InflowChemConc_gm3 = 1;
    TypeArray readyTest{};
    const Result<> result = modFendraCalcs::ComputeSimulation(c.chem, c.plant, c.totals, readyTest);
    EXPECT_TRUE(result.ok()) << result.message();
    return c;
}

ChemicalRecord ionised(DissociationKind kind, float pKa)
{
    ChemicalRecord c = typeOneChemical();
    c.Dissociation = kind;
    c.pKa = pKa;
    return c;
}

PlantRecord atPH(float pH)
{
    PlantRecord p = activatedSludge();
    p.pH = pH;
    return p;
}

// fn, and from it the effective Henry's law constant, Kaw, ZWater and D (log Kow 3.3, the ion
// 3.5 log units below unless given).
TEST(Conditions, NeutralFractionOfAcidsAndBases)
{
    const struct {
        const char* name;
        DissociationKind kind;
        float pKa, pH;
        double fn;
    } cases[] = {
        {"acid at its pKa", DissociationAcid, 4.5f, 4.5f, 0.5},
        {"acid two units above", DissociationAcid, 4.5f, 6.5f, 1.0 / 101},
        {"base two units below", DissociationBase, 9, 7, 1.0 / 101},
        {"base at its pKa", DissociationBase, 8, 8, 0.5},
        {"neutral", DissociationNeutral, 4.5f, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Computed r = compute(ionised(c.kind, c.pKa), atPH(c.pH));
        const ChemicalRecord& k = r.chem;
        EXPECT_NEAR(k.NeutralFraction, c.fn, 1e-7);
        // At the data temperature the Henry's law constant is the data's.
        EXPECT_EQ(k.HenrysLawConstantPlant, k.HenrysLawConstant);
        EXPECT_FLOAT_EQ(k.HenrysLawConstantEffective, float(k.HenrysLawConstant * c.fn));
        EXPECT_FLOAT_EQ(k.Kaw, float(k.HenrysLawConstant * c.fn / (298.15 * 8.314)));
        EXPECT_FLOAT_EQ(k.ZWater, float(1 / (k.HenrysLawConstant * c.fn)));
        const double d = std::pow(10.0, 3.3) * (c.fn + (1 - c.fn) * std::pow(10.0, -3.5));
        EXPECT_FLOAT_EQ(k.DistributionRatio, float(d));
        EXPECT_FLOAT_EQ(k.Ksw, float(0.2 * d + 0.8));
    }
    // An acid without its pKa (a record the checks did not see) is not computed.
    ChemicalRecord noPKa = ionised(DissociationAcid, 4.5f);
    noPKa.pKa.reset();
    MassBalanceTotals totals;
    TypeArray readyTest{};
    PlantRecord plant = atPH(7);
    EXPECT_EQ(modFendraCalcs::ComputeSimulation(noPKa, plant, totals, readyTest).message(),
              "The chemical is an acid or a base without a pKa.");
    // The ion drop as given.
    ChemicalRecord acid = ionised(DissociationAcid, 4.5f);
    acid.IonLogDrop = 1;
    EXPECT_FLOAT_EQ(compute(acid, atPH(4.5f)).chem.DistributionRatio,
                    float(std::pow(10.0, 3.3) * (0.5 + 0.5 * 0.1)));
}

// At 10 degrees C with the default 40 kJ/mol: exp(-(40000 / 8.314) (1/283.15 - 1/298.15)) =
// exp(-4811.16 x 1.77679e-4) = exp(-0.854844) = 0.42535.
TEST(Conditions, HenrysLawConstantAtTenDegrees)
{
    constexpr double factor = 0.42535;
    PlantRecord cold = activatedSludge();
    cold.WaterTemperature_C = 10;
    EXPECT_NEAR(modConditions::HenryFactor(40, 298.15, 283.15), factor, 1e-5);

    const ChemicalRecord one = compute(typeOneChemical(), cold).chem;
    EXPECT_FLOAT_EQ(one.PlantTemperature_K, 283.15f);
    EXPECT_FLOAT_EQ(one.Temperature_K, 298.15f);
    EXPECT_NEAR(one.HenrysLawConstantPlant / one.HenrysLawConstant, factor, 1e-5);
    EXPECT_FLOAT_EQ(one.ZAir, float(1 / (283.15 * 8.314)));
    EXPECT_FLOAT_EQ(one.Kaw, float(one.HenrysLawConstantPlant / (283.15 * 8.314)));

    // Type 2: Kaw 0.01 at 25 degrees C is 0.01 x 298.15/283.15 x 0.42535 at the plant.
    const ChemicalRecord two = compute(typeTwoChemical(), cold).chem;
    EXPECT_NEAR(two.ZAir, 0.01 * 298.15 / 283.15 * factor, 1e-7);
    EXPECT_EQ(two.Kaw, 0.01f);
    EXPECT_EQ(two.ZBiosolids, 500.0f);

    // Type 3 (data at 20 degrees C): Kaw = 1/Kwa moves the same way, Ksw = Ksa/Kwa stays.
    const ChemicalRecord three = compute(typeThreeReadyTest(), cold).chem;
    const double threeFactor = modConditions::HenryFactor(40, 293.15, 283.15);
    EXPECT_NEAR(three.Kaw / (1.0 / 50 * 293.15 / 283.15 * threeFactor), 1, 1e-6);
    EXPECT_FLOAT_EQ(three.Ksw, 1e5f / 50);
    EXPECT_FLOAT_EQ(three.ZAir, float(1 / (283.15 * 8.314)));

    // A given enthalpy: 0 kJ/mol leaves the Henry's law constant as it is.
    ChemicalRecord flat = typeOneChemical();
    flat.HenryEnthalpy_kJmol = 0;
    const ChemicalRecord f = compute(flat, cold).chem;
    EXPECT_EQ(f.HenrysLawConstantPlant, f.HenrysLawConstant);
}

// theta^(T_bio - T_p) on the entered and on the Ready Test half-lives; 1E+11 stays.
TEST(Conditions, HalfLivesAtThePlant)
{
    // The default theta is the single 1.07.
    const double tenDegrees = std::pow(double(1.07f), 10); // 1.967151
    const struct {
        const char* name;
        std::function<void(ChemicalRecord&, PlantRecord&)> set;
        ChemicalRecord chem;
        TypeArray entered;
        double factor;
    } cases[] = {
        {"entered, 25 to 15 degrees C",
         [](ChemicalRecord&, PlantRecord& p) { p.WaterTemperature_C = 15; }, typeOneChemical(),
         TypeOneHalfLives_h, tenDegrees},
        {"Ready Test, 25 to 15 degrees C",
         [](ChemicalRecord& c, PlantRecord& p) {
             c.UseReadyTest = VbTrue;
             c.ReadyTestValue = 85;
             p.WaterTemperature_C = 15;
         },
         typeOneChemical(),
         {10, 1, 1, 200, 1200},
         tenDegrees},
        {"data at 20 degrees C, plant at 25",
         [](ChemicalRecord& c, PlantRecord&) { c.BiodegradationTemperature_C = 20; },
         typeOneChemical(), TypeOneHalfLives_h, std::pow(double(1.07f), -5)},
        {"theta 1.1",
         [](ChemicalRecord&, PlantRecord& p) {
             p.WaterTemperature_C = 20;
             p.BiodegradationTheta = 1.1f;
         },
         typeOneChemical(), TypeOneHalfLives_h, std::pow(double(1.1f), 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChemicalRecord chem = c.chem;
        PlantRecord plant = activatedSludge();
        c.set(chem, plant);
        const ChemicalRecord r = compute(chem, plant).chem;
        for (int i = 0; i < NumberOfTankTypes; ++i) {
            const double expected = c.entered[i] >= 1e11f ? 1e11 : c.entered[i] * c.factor;
            EXPECT_FLOAT_EQ(r.HalfLifePlant_h[i], float(expected)) << i;
            EXPECT_EQ(r.HalfLife_h[i], c.entered[i]) << i; // the entered ones stay
            const double fs = 0.002 * r.Ksw / (0.002 * r.Ksw + 1);
            EXPECT_FLOAT_EQ(r.RateConstantBiomass_h[i], float(0.693 / (fs * r.HalfLifePlant_h[i])));
        }
    }
}

// A measured Kd is the solids-water coefficient, whatever Kow says.
TEST(Conditions, MeasuredKdReplacesTheEstimate)
{
    ChemicalRecord musk = typeOneChemical();
    musk.logKow = 5.9f;
    musk.SludgeKd_Lkg = 2400;
    const ChemicalRecord r = compute(musk, activatedSludge()).chem;
    EXPECT_EQ(r.Ksw, 2400.0f);
    EXPECT_FLOAT_EQ(r.ZBiosolids, r.ZWater * 2400);
    EXPECT_FLOAT_EQ(r.DistributionRatio, float(std::pow(10.0, double(5.9f))));
}

// The balance closes for ionised chemicals; a lower pH leaves an acid less ionised, so more of it
// sorbs and less leaves with the effluent.
TEST(Conditions, AnAcidSorbsMoreAndLeavesLessAtLowerPH)
{
    ChemicalRecord acid = ionised(DissociationAcid, 4.15f);
    acid.logKow = 4.51f;
    double lastSludge = -1, lastEffluent = 101;
    for (const float pH : {9.0f, 7.5f, 6.0f, 4.5f}) {
        SCOPED_TRACE(pH);
        for (PlantRecord plant : {atPH(pH), onePrimaryTank(), twoLagoons()}) {
            plant.pH = pH;
            const Computed r = compute(acid, plant);
            EXPECT_NEAR(r.totals.Effluent_pct + r.plant.TotalLosses_pct, 100, 1e-3);
        }
        const Computed r = compute(acid, atPH(pH));
        double sludge = 0;
        for (int t = 0; t < r.plant.NumberOfTanks; ++t)
            sludge += r.plant.Tanks[t].SludgeRemoval_pct;
        EXPECT_GT(sludge, lastSludge);
        EXPECT_LT(r.totals.Effluent_pct, lastEffluent);
        lastSludge = sludge;
        lastEffluent = r.totals.Effluent_pct;
    }
}

// Toluene (92.14 g/mol, 526 g/m3, 3800 Pa, log Kow 2.73, readily biodegradable): colder water
// degrades and volatilizes less, so more leaves with the effluent.
TEST(Conditions, ColderWaterRaisesToluenesEffluent)
{
    ChemicalRecord toluene = typeOneChemical();
    toluene.MolarMass = 92.14f;
    toluene.WaterSolubility_g = 526;
    toluene.VapourPressure = 3800;
    toluene.logKow = 2.73f;
    toluene.UseReadyTest = VbTrue;
    toluene.ReadyTestValue = 80;
    double last = 101;
    for (const float temperature : {10.0f, 15.0f, 25.0f}) {
        PlantRecord plant = activatedSludge();
        plant.WaterTemperature_C = temperature;
        const double effluent = compute(toluene, plant).totals.Effluent_pct;
        EXPECT_LT(effluent, last) << temperature;
        last = effluent;
    }
    // At the data temperature the plant's temperature changes nothing.
    PlantRecord warm = activatedSludge();
    warm.WaterTemperature_C = 25;
    EXPECT_EQ(compute(toluene, warm).totals.Effluent_gh,
              compute(toluene, activatedSludge()).totals.Effluent_gh);
}

// The warnings: a base without a measured Kd, and an acid almost wholly ionised.
TEST(Conditions, WarningsOfBasesAndOfATinyNeutralFraction)
{
    const auto warnings = [](const ChemicalRecord& chem, const PlantRecord& plant) {
        const Computed r = compute(chem, plant);
        return modPlausibility::Joined(modConditions::Warnings(r.chem, r.plant), "\n");
    };
    EXPECT_EQ(warnings(ionised(DissociationAcid, 4.5f), atPH(7)), "");
    EXPECT_EQ(warnings(typeOneChemical(), atPH(7)), "");
    EXPECT_NE(warnings(ionised(DissociationBase, 9), atPH(7)).find("cation exchange"),
              std::string::npos);
    ChemicalRecord measured = ionised(DissociationBase, 9);
    measured.SludgeKd_Lkg = 300;
    EXPECT_EQ(warnings(measured, atPH(7)), "");
    EXPECT_EQ(warnings(ionised(DissociationAcid, 2), atPH(9)),
              "Only 1e-7 of the dissolved chemical is neutral at pH 9 (below 1e-6): its "
              "volatilization is nil and its sorption rests on the ion alone");
}

} // namespace
