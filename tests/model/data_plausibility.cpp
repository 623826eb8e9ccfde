// SPDX-License-Identifier: GPL-3.0-or-later
// The plausibility checks of a computed plant: what they name, and that a sound plant passes.
#include "model/modPlausibility.h"
#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct PlausibilityCase {
    const char* name;
    std::function<void(PlantRecord&)> plant;          // changes before the computation
    std::function<void(SimulationState&)> afterwards; // changes of the computed records
    std::string expected;                             // the warnings, "\n" between them
};

PlantRecord balancedActivatedSludge()
{
    // The primary clarifier wastes 5 m3/h at 12000 g/m3 and passes 995 m3/h at 90 g/m3 of the
    // 1000 m3/h at 150 g/m3 it receives; the settler returns and wastes what it receives: 985 m3/h
    // at 15 g/m3 plus 510 m3/h at 7300 g/m3 against 1495 m3/h at 2500 g/m3.
    PlantRecord p = Samples::activatedSludge();
    p.Tanks[0].SludgeConc = 12000;
    p.Tanks[2].SludgeConc = 7300;
    return p;
}

} // namespace

TEST(Plausibility, NamesWhatAnEngineerWouldQuestion)
{
    const PlausibilityCase cases[] = {
        {"balanced activated sludge", {}, {}, ""},
        {"settler that creates solids",
         [](PlantRecord& p) { p.Tanks[2].SludgeConc = 8000; },
         {},
         "Tank 3 sends out 4.09e6 g/h VSS but receives 3.74e6 g/h"},
        {"primary clarifier of a day",
         [](PlantRecord& p) { p.Tanks[0].Area = 8000; },
         {},
         "Tank 1 (Primary) has a hydraulic retention time of 23.9 h, outside the usual 0.5 to 6 h"},
        {"sludge hardly wasted",
         [](PlantRecord& p) {
             p.Tanks[2].RemoveFlow = 0.0001f;
             p.Tanks[2].OutflowVSSConc = 2;
             p.Tanks[2].SludgeConc = 7456; // still balanced
         },
         {},
         "The aerated tanks have a sludge age of 186 d, outside the usual 2 to 50 d"},
        {"biosolids fraction a tenth of the mixed liquor's",
         [](PlantRecord& p) { p.Tanks[1].BiosolidsFraction = 0.00025f; },
         {},
         "Tank 2 has a biosolids fraction of 0.00025, but its mixed liquor of 2.5e3 g/m\u00B3 VSS "
         "takes 0.0025 of its volume"},
        {"biosolids fraction within a quarter of the mixed liquor's",
         [](PlantRecord& p) { p.Tanks[1].BiosolidsFraction = 0.0019f; },
         {},
         ""},
        {"sixty volumes of air per volume of water",
         [](PlantRecord& p) { p.Tanks[1].AerationRate = 90000; },
         {},
         "Tank 2 is aerated with 60.2 m\u00B3 of air per m\u00B3 of water, outside the usual 2 to "
         "40 of diffused aeration"},
        {"more dissolved than the influent brings",
         {},
         [](SimulationState& s) { s.Plant.Tanks[1].ConcWater_gm3 = 2.5f; },
         "Tank 2 holds 2.5 g/m\u00B3 dissolved, above the influent's 1 g/m\u00B3"},
    };
    for (const PlausibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlantRecord plant = balancedActivatedSludge();
        if (c.plant)
            c.plant(plant);
        Samples::ComputedSimulation sim =
            Samples::computeSimulation(Samples::typeOneChemical(), plant);
        ASSERT_TRUE(sim.result.ok()) << sim.result.message();
        if (c.afterwards)
            c.afterwards(sim.state);
        EXPECT_EQ(modPlausibility::Joined(modPlausibility::Check(sim.state.Plant, sim.state.Totals),
                                          "\n"),
                  c.expected);
    }
}

TEST(Plausibility, AReadyTestResultBelowTheSlowestClassIsNamed)
{
    for (const float ready : {15.f, 20.f}) {
        SCOPED_TRACE(ready);
        ChemicalRecord chemical = Samples::typeOneChemical();
        chemical.UseReadyTest = VbTrue;
        chemical.ReadyTestValue = ready;
        Samples::ComputedSimulation sim =
            Samples::computeSimulation(chemical, balancedActivatedSludge());
        ASSERT_TRUE(sim.result.ok()) << sim.result.message();
        const std::string warnings = modPlausibility::Joined(
            modPlausibility::Check(chemical, sim.state.Plant, sim.state.Totals), "\n");
        EXPECT_EQ(warnings.find("A Ready Test result of 15 % still gives an aeration half-life of "
                                "30 h: the table has no \"not biodegradable\" class, so enter "
                                "half-lives for a persistent chemical") != std::string::npos,
                  ready < 20)
            << warnings;
    }
}

TEST(Plausibility, NumbersInThreeDigits)
{
    EXPECT_EQ(modPlausibility::Short(3.8398e6), "3.84e6");
    EXPECT_EQ(modPlausibility::Short(1.2e-5), "1.2e-5");
    EXPECT_EQ(modPlausibility::Short(2.4), "2.4");
    EXPECT_EQ(modPlausibility::Short(0.5), "0.5");
}
