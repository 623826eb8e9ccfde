// SPDX-License-Identifier: GPL-3.0-or-later
// The assessment figures: effluent, sludge and receiving-water concentrations.
#include "model/modAssessment.h"
#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

TEST(Assessment, FiguresFromTheLoadsAndFlows)
{
    // 1000 m3/h of effluent carrying 5 g/h: 0.005 g/m3 = 5 µg/L, 0.5 µg/L after a dilution of 10.
    // Tanks 1 and 3 waste 2 + 1 g/h of chemical with 4000 + 2000 g/h VSS: 500 mg/kg VSS.
    PlantRecord plant = Samples::activatedSludge();
    plant.EffluentFlow = 1000;
    plant.Tanks[0].RemoveFlux_gh = 2;
    plant.Tanks[0].RemoveVSSFlow = 4000;
    plant.Tanks[1].UseRemove = VbFalse;
    plant.Tanks[1].RemoveFlux_gh = 99; // not wasting: left out
    plant.Tanks[1].RemoveVSSFlow = 99;
    plant.Tanks[2].RemoveFlux_gh = 1;
    plant.Tanks[2].RemoveVSSFlow = 2000;
    plant.Tanks[0].UseRemove = plant.Tanks[2].UseRemove = VbTrue;
    MassBalanceTotals totals;
    totals.Effluent_gh = 5;

    const modAssessment::Figures f = modAssessment::Compute(plant, totals);
    EXPECT_DOUBLE_EQ(f.Effluent_gm3, 0.005);
    EXPECT_DOUBLE_EQ(f.Effluent_ugL, 5);
    EXPECT_DOUBLE_EQ(f.Dilution, 10);
    EXPECT_DOUBLE_EQ(f.Receiving_ugL, 0.5);
    ASSERT_TRUE(f.SludgeDefined);
    EXPECT_DOUBLE_EQ(f.Sludge_mgkgVSS, 500);
    // On the solids: 300 and 600 g/m3 of biosolids at 1000 kg/m3 are 300 and 600 mg/kg VSS,
    // weighted 4000 : 2000 by the VSS wasted, 400 mg/kg VSS.
    plant.BiosolidsDensity = 1000;
    plant.Tanks[0].ConcBiosolids_gm3 = 300;
    plant.Tanks[1].ConcBiosolids_gm3 = 9999;
    plant.Tanks[2].ConcBiosolids_gm3 = 600;
    EXPECT_DOUBLE_EQ(modAssessment::Compute(plant, totals).SludgeSolids_mgkgVSS, 400);

    EXPECT_DOUBLE_EQ(modAssessment::Compute(plant, totals, 250).Receiving_ugL, 0.02);
    EXPECT_DOUBLE_EQ(modAssessment::Compute(plant, totals, 0.5).Receiving_ugL, 5); // at least 1

    plant.Tanks[0].UseRemove = plant.Tanks[2].UseRemove = VbFalse;
    EXPECT_FALSE(modAssessment::Compute(plant, totals).SludgeDefined);
}

TEST(Assessment, ComputedPlantAgreesWithItsTotals)
{
    const auto sim =
        Samples::computeSimulation(Samples::typeOneChemical(), Samples::activatedSludge(), 2.0f);
    ASSERT_TRUE(sim.result.ok());
    const PlantRecord& p = sim.state.Plant;
    const modAssessment::Figures f = modAssessment::Compute(p, sim.state.Totals);
    EXPECT_NEAR(f.Effluent_gm3 * p.EffluentFlow, sim.state.Totals.Effluent_gh,
                1e-6 * sim.state.Totals.Effluent_gh);
    EXPECT_LT(f.Effluent_gm3, 2.0); // below the influent's
    EXPECT_TRUE(f.SludgeDefined);
    EXPECT_GT(f.Sludge_mgkgVSS, 0);
}
