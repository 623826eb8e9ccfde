// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sample chemicals of the three types, sample plants of one to three tanks and the fate model
// run on them, shared by the test programs and the benchmarks. Plain records, no windows.

#include "model/SimulationRecords.h"
#include "model/SimulationState.h"
#include "model/modFendraCalcs.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Samples {

// Half-lives (h) of the sample type 1 chemical by tank type; 1E+11 in a facultative lagoon
// means it does not degrade there.
inline constexpr TypeArray TypeOneHalfLives_h{48, 8, 8, 200, 1e11f};
// Half-lives (h) under which the type 1 chemical degrades in every tank type.
inline constexpr TypeArray DegradingEverywhereHalfLives_h{100, 8, 8, 200, 1000};

// Type 1: molar mass, solubility, vapour pressure and log Kow, with half-lives.
inline ChemicalRecord typeOneChemical(const TypeArray& halfLives_h)
{
    ChemicalRecord c;
    c.Name = "Naphthalene-like";
    c.Type = 1;
    c.MolarMass = 128.2f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 31.0f;
    c.VapourPressure = 10.4f;
    c.logKow = 3.3f;
    c.HalfLife_h = halfLives_h;
    c.ReadyTestValue = -1;
    return c;
}

// With the sample half-lives (no degradation in a facultative lagoon).
inline ChemicalRecord typeOneChemical()
{
    return typeOneChemical(TypeOneHalfLives_h);
}

// Type 2: Kaw and Ksw given, half-lives of 10 h everywhere.
inline ChemicalRecord typeTwoChemical()
{
    ChemicalRecord c;
    c.Name = "Type two";
    c.Type = 2;
    c.MolarMass = 100;
    c.DataTemperature_C = 25;
    c.Kaw = 0.01f;
    c.Ksw = 500;
    c.HalfLife_h = {10, 10, 10, 10, 10};
    c.ReadyTestValue = -1;
    return c;
}

// Type 3: Kwa and Ksa given, half-lives from a Ready Test result (%).
inline ChemicalRecord typeThreeReadyTest(float readyTest)
{
    ChemicalRecord c;
    c.Name = "Type three";
    c.Type = 3;
    c.MolarMass = 200;
    c.DataTemperature_C = 20;
    c.Kwa = 50;
    c.Ksa = 1e5f;
    c.UseReadyTest = VbTrue;
    c.ReadyTestValue = readyTest;
    return c;
}

// With a Ready Test result of 85 %.
inline ChemicalRecord typeThreeReadyTest()
{
    return typeThreeReadyTest(85);
}

inline TankRecord tank(TankType type, float area, float depth, float fraction, float outflowVss)
{
    TankRecord k;
    k.Type = type;
    k.Area = area;
    k.Depth = depth;
    k.BiosolidsFraction = fraction;
    k.OutflowVSSConc = outflowVss;
    return k;
}

// A plant with its influent (m3/h, VSS g/m3) and mass transfer coefficients (m/h); the tanks
// are left to the caller.
inline PlantRecord emptyPlant(std::string name, int tanks, float influentFlow, float influentVss,
                              float mtcLiquid, float mtcGas)
{
    PlantRecord p;
    p.Name = std::move(name);
    p.NumberOfTanks = static_cast<std::uint8_t>(tanks);
    p.InfluentFlow = influentFlow;
    p.InfluentVSSConc = influentVss;
    p.MTCLiquid = mtcLiquid;
    p.MTCGas = mtcGas;
    return p;
}

// The aeration vessel (tank 2) aerated at 30000 m3/h; the settler (tank 3) recycles half the
// influent flow to it and wastes 1 % at 8000 g/m3.
inline void aerateVesselAndRecycleFromSettler(PlantRecord& p)
{
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].AerationRate = 30000;
    p.Tanks[2].UseRecycle = VbTrue;
    p.Tanks[2].RecycleFlow = 0.5f;
    p.Tanks[2].UseRemove = VbTrue;
    p.Tanks[2].RemoveFlow = 0.01f;
    p.Tanks[2].SludgeConc = 8000;
}

// One primary clarifier: 100 m2 by 4 m, 1 % biosolids, no recycle.
inline PlantRecord onePrimaryTank()
{
    PlantRecord p = emptyPlant("One tank", 1, 100, 100, 0.1f, 10);
    p.Tanks[0] = tank(TankPrimary, 100, 4, 0.01f, 50);
    return p;
}

// Primary clarifier wasting 0.5 %, aeration vessel (tank 2, MLSS 2500 g/m3), secondary settler
// recycling half the influent flow to the vessel and wasting 1 %.
inline PlantRecord activatedSludge()
{
    PlantRecord p = emptyPlant("Activated sludge", 3, 1000, 150, 0.07f, 5);
    p.Tanks[0] = tank(TankPrimary, 400, 3, 0.005f, 90);
    p.Tanks[0].UseRemove = VbTrue;
    p.Tanks[0].RemoveFlow = 0.005f;
    p.Tanks[0].SludgeConc = 20000;
    p.Tanks[1] = tank(TankAeration, 1000, 4, 0.002f, 2500);
    p.Tanks[2] = tank(TankSettling, 600, 3.5f, 0.002f, 15);
    aerateVesselAndRecycleFromSettler(p);
    return p;
}

// Two facultative lagoons in series, neither aerated.
inline PlantRecord twoLagoons()
{
    PlantRecord p = emptyPlant("Two lagoons", 2, 50, 80, 0.05f, 3);
    p.Tanks[0] = tank(TankLagoonFacultative, 5000, 2, 0.01f, 60);
    p.Tanks[1] = tank(TankLagoonFacultative, 5000, 2, 0.01f, 40);
    return p;
}

// One to three tanks of 500 m2 by 3.5 m: primary clarifier, aeration vessel (MLSS 2500 g/m3),
// settler; with three tanks the vessel is aerated and the settler recycles and wastes as in
// the activated-sludge plant.
inline PlantRecord equalTanks(int tanks)
{
    PlantRecord p = emptyPlant("Equal tanks", tanks, 1000, 150, 0.07f, 5);
    for (int t = 0; t < tanks; ++t) {
        const TankType type = t == 0 ? TankPrimary : t == 1 ? TankAeration : TankSettling;
        p.Tanks[t] = tank(type, 500, 3.5f, 0.003f, t == 1 ? 2500 : 60);
    }
    if (tanks == 3)
        aerateVesselAndRecycleFromSettler(p);
    return p;
}

// The unit signs the main window sets before any window shows a number with a unit.
inline void setUnitSigns(GeneralValues& g)
{
    g.DegreeSign = "\u00B0";
    g.SquaredSign = "\u00B2";
    g.CubedSign = "\u00B3";
}

// Puts the chemical and plant into the state and runs the fate model on them with the given
// influent concentration (g/m3).
inline Result<> computeInto(SimulationState& state, ChemicalRecord chem, PlantRecord plant,
                            float inflow_gm3 = 1)
{
    state.Chemical = std::move(chem);
    state.Plant = std::move(plant);
    state.Totals.InflowChemConc_gm3 = inflow_gm3;
    return modFendraCalcs::ComputeSimulation(state.Chemical, state.Plant, state.Totals,
                                             state.General.ReadyTestHalfLives);
}

// A simulation as the main window holds it after Compute: unit signs set, records computed.
struct ComputedSimulation {
    SimulationState state;
    Result<> result;
};

inline ComputedSimulation computeSimulation(ChemicalRecord chem, PlantRecord plant,
                                            float inflow_gm3 = 1)
{
    ComputedSimulation r;
    setUnitSigns(r.state.General);
    r.result = computeInto(r.state, std::move(chem), std::move(plant), inflow_gm3);
    return r;
}

} // namespace Samples
