// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing and copying the chemical and plant records: exactly the listed fields change.

#include "model/modGeneralRecords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One field list a record, in field order.
// clang-format off
#define CHEMICAL_FIELDS(X)                                                                       \
    X(DataTemperature_C) X(HalfLife_h) X(Kaw) X(Kow) X(Ksa) X(Ksw) X(Kwa) X(logKow) X(MolarMass) \
    X(Name) X(ReadyTestValue) X(Type) X(UseReadyTest) X(VapourPressure) X(WaterSolubility_g)     \
    X(RateConstantBiomass_d) X(RateConstantBiomass_h) X(Temperature_K) X(HalfLife_d)             \
    X(HalfLifeBiomass_d) X(HalfLifeBiomass_h) X(HenrysLawConstant) X(MolarSolubility) X(ZAir)    \
    X(ZWater) X(ZBiosolids)

#define TANK_FIELDS(X)                                                                           \
    X(AerationRate) X(Area) X(Depth) X(BiosolidsFraction) X(RecycleFlow) X(RemoveFlow)           \
    X(SludgeConc) X(Type) X(OutflowVSSConc) X(UseAeration) X(UseRecycle) X(UseRemove)            \
    X(Biodegradation_gh) X(Biodegradation_molh) X(Biodegradation_pct)                            \
    X(BiosolidsRetentionTime_h) X(BiosolidsRetentionTime_d) X(BiosolidsVolume) X(Amount_g)       \
    X(Amount_mol) X(ConcWater_gm3) X(ConcBiosolids_gm3) X(ConcTotal_gm3) X(InflowConc_gm3)       \
    X(OutflowConc_gm3) X(RecycleConc_gm3) X(RemoveConc_gm3) X(ReturnedConc_gm3)                  \
    X(ConcWater_molm3) X(ConcBiosolids_molm3) X(ConcTotal_molm3) X(InflowConc_molm3)             \
    X(OutflowConc_molm3) X(RecycleConc_molm3) X(RemoveConc_molm3) X(ReturnedConc_molm3)          \
    X(InflowFlux_gh) X(OutflowFlux_gh) X(RecycleFlux_gh) X(RemoveFlux_gh) X(ReturnedFlux_gh)     \
    X(InflowFlux_molh) X(OutflowFlux_molh) X(RecycleFlux_molh) X(RemoveFlux_molh)                \
    X(ReturnedFlux_molh) X(DBiodegradation) X(DInflow) X(DOutflow) X(DRecycle) X(DRemove)        \
    X(DReturned) X(DVolatilizationSurface) X(DVolatilizationBubbles) X(DVolatilization)          \
    X(Fugacity) X(HydraulicRetentionTime_h) X(HydraulicRetentionTime_d) X(Losses_gh)             \
    X(Losses_molh) X(Losses_pct) X(SludgeRemoval_pct) X(Volatilization_gh)                       \
    X(Volatilization_molh) X(Volatilization_pct) X(TankVolume) X(InflowVSSConc)                  \
    X(RecycleVSSConc) X(RemoveVSSConc) X(ReturnedVSSConc) X(InflowVSSFlow) X(OutflowVSSFlow)     \
    X(RecycleVSSFlow) X(RemoveVSSFlow) X(ReturnedVSSFlow) X(InflowWaterFlow) X(OutflowWaterFlow) \
    X(RecycleWaterFlow) X(RemoveWaterFlow) X(ReturnedWaterFlow) X(WaterVolume) X(ZInflow)        \
    X(ZOutflow) X(ZRecycle) X(ZRemove) X(ZReturned)

#define PLANT_FIELDS(X)                                                                      \
    X(BiosolidsDensity) X(MTCLiquid) X(MTCGas) X(MTCOverall) X(Name) X(NumberOfTanks)        \
    X(TotalLosses_gh) X(TotalLosses_molh) X(TotalLosses_pct) X(InfluentVSSConc)              \
    X(EffluentVSSConc) X(InfluentVSSFlow) X(EffluentVSSFlow) X(InfluentFlow) X(EffluentFlow) \
    X(AeratedTankIndex) X(AeratedBiosolidsVolume) X(AeratedBiosolidsRemoval)                 \
    X(AeratedRetentionTime_h) X(AeratedRetentionTime_d)
// clang-format on

// Gives a field a value derived from seed; every field of a record gets a different one.
void fill(float& f, int seed, int& k)
{
    f = static_cast<float>(seed * 1000 + ++k);
}
void fill(std::int32_t& f, int seed, int& k)
{
    f = seed * 1000 + ++k;
}
void fill(std::int16_t& f, int seed, int&)
{
    f = seed % 2 ? VbTrue : VbFalse;
}
void fill(std::uint8_t& f, int seed, int& k)
{
    f = static_cast<std::uint8_t>(seed * 50 + ++k % 50);
}
void fill(std::string& f, int seed, int& k)
{
    f = "name " + std::to_string(seed * 1000 + ++k);
}
void fill(TypeArray& f, int seed, int& k)
{
    for (float& v : f)
        fill(v, seed, k);
}

#define FILL(f) fill(r.f, seed, k);
ChemicalRecord filledChemical(int seed)
{
    ChemicalRecord r;
    int k = 0;
    CHEMICAL_FIELDS(FILL)
    return r;
}

void fillTank(TankRecord& r, int seed, int& k){TANK_FIELDS(FILL)}

PlantRecord filledPlant(int seed)
{
    PlantRecord r;
    int k = 0;
    PLANT_FIELDS(FILL)
    for (TankRecord& tank : r.Tanks)
        fillTank(tank, seed, k);
    return r;
}
#undef FILL

// Names of the fields in which two records differ ("Tanks[2].Area" for a tank's field).
#define DIFF(f)                                                                                    \
    if (a.f != b.f)                                                                                \
        names.insert(prefix + #f);
void addDifferences(const TankRecord& a, const TankRecord& b, const std::string& prefix,
                    std::set<std::string>& names){TANK_FIELDS(DIFF)}

std::set<std::string> differences(const ChemicalRecord& a, const ChemicalRecord& b)
{
    std::set<std::string> names;
    const std::string prefix;
    CHEMICAL_FIELDS(DIFF)
    return names;
}

std::set<std::string> differences(const PlantRecord& a, const PlantRecord& b)
{
    std::set<std::string> names;
    const std::string prefix;
    PLANT_FIELDS(DIFF)
    for (int i = 0; i < TankSlots; ++i)
        addDifferences(a.Tanks[i], b.Tanks[i], "Tanks[" + std::to_string(i) + "].", names);
    return names;
}
#undef DIFF

std::set<std::string> tankInputs()
{
    std::set<std::string> names;
    for (int i = 0; i < TankSlots; ++i) {
        for (const char* f : {"Type", "AerationRate", "Area", "Depth", "BiosolidsFraction",
                              "RecycleFlow", "RemoveFlow", "SludgeConc", "OutflowVSSConc",
                              "UseAeration", "UseRecycle", "UseRemove"})
            names.insert("Tanks[" + std::to_string(i) + "]." + f);
    }
    return names;
}

} // namespace

TEST(ResetChemical, ClearsEveryFieldAndSetsTypeOne)
{
    ChemicalRecord chem = filledChemical(1);
    modGeneral::ResetChemical(chem);
    EXPECT_EQ(differences(chem, ChemicalRecord{}), std::set<std::string>{"Type"});
    EXPECT_EQ(chem.Type, 1);
    EXPECT_EQ(chem.UseReadyTest, VbFalse);
}

TEST(ResetPlant, ClearsEveryFieldAndMarksSlotsUnused)
{
    PlantRecord plant = filledPlant(1);
    modGeneral::ResetPlant(plant);
    EXPECT_TRUE(differences(plant, PlantRecord{}).empty());
    for (const TankRecord& tank : plant.Tanks)
        EXPECT_EQ(tank.Type, TankNotInUse);
    EXPECT_EQ(plant.NumberOfTanks, 0);
}

TEST(CopyChemicalInputs, CopiesTheInputsOfTheSourceTypeOnly)
{
    const std::set<std::string> common = {"Name", "Type", "MolarMass", "DataTemperature_C",
                                          "UseReadyTest"};
    const struct {
        int type;
        VbBool readyTest;
        std::set<std::string> alsoCopied;
    } cases[] = {
        {1, VbFalse, {"logKow", "VapourPressure", "WaterSolubility_g", "HalfLife_h"}},
        {2, VbFalse, {"Kaw", "Ksw", "HalfLife_h"}},
        {3, VbFalse, {"Ksa", "Kwa", "HalfLife_h"}},
        {1, VbTrue, {"logKow", "VapourPressure", "WaterSolubility_g", "ReadyTestValue"}},
        {3, VbTrue, {"Ksa", "Kwa", "ReadyTestValue"}},
    };
    for (const auto& c : cases) {
        ChemicalRecord destination = filledChemical(2); // UseReadyTest false
        ChemicalRecord source = filledChemical(3);
        source.Type = c.type;
        source.UseReadyTest = c.readyTest;
        destination.UseReadyTest = c.readyTest ? VbFalse : VbTrue;
        const ChemicalRecord before = destination;

        modGeneral::CopyChemicalInputs(destination, source);

        std::set<std::string> expected = common;
        expected.insert(c.alsoCopied.begin(), c.alsoCopied.end());
        EXPECT_EQ(differences(before, destination), expected)
            << "type " << c.type << " ready test " << c.readyTest;
        for (const std::string& name : differences(destination, source))
            EXPECT_EQ(expected.count(name), 0u) << name << " not copied from the source";
    }
}

TEST(CopyPlantInputs, CopiesHeaderAndAllFiveTankSlotInputs)
{
    PlantRecord destination = filledPlant(2);
    const PlantRecord source = filledPlant(3);
    const PlantRecord before = destination;

    modGeneral::CopyPlantInputs(destination, source);

    std::set<std::string> expected = tankInputs();
    expected.insert(
        {"Name", "NumberOfTanks", "InfluentFlow", "InfluentVSSConc", "MTCGas", "MTCLiquid"});
    EXPECT_EQ(differences(before, destination), expected);
    for (const std::string& name : differences(destination, source))
        EXPECT_EQ(expected.count(name), 0u) << name << " not copied from the source";
}
