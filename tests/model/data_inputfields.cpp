// SPDX-License-Identifier: GPL-3.0-or-later
// The table of input fields: every number input reaches its own member of the records, the
// columns are named once, each rule's interval holds exactly the values that pass it, and each
// input applies to the chemicals and tanks that use it.
#include "model/InputFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace InputFields;

TEST(InputFields, EveryNumberInputHasItsOwnMemberAndColumn)
{
    ChemicalRecord chemical;
    PlantRecord plant;
    std::set<std::string> names, shown;
    std::set<const float*> members;
    for (const NumberInput& input : NumberInputs()) {
        SCOPED_TRACE(input.name);
        EXPECT_TRUE(names.insert(input.name).second);
        EXPECT_TRUE(shown.insert(ShownName(input)).second) << ShownName(input);
        EXPECT_TRUE(members.insert(&input.of(chemical, plant)).second);
        EXPECT_EQ(FindNumberInput(input.name)->field, input.field);
    }
    // 9 chemical numbers, the Ready Test result, 5 half-lives, 4 plant numbers, 8 per tank.
    EXPECT_EQ(NumberInputs().size(), 9u + 1 + 5 + 4 + 8 * StoredTanks);
    EXPECT_EQ(TankColumnName(TankRemoveFlow, 2), "Remove Flow (Tank 2)");
    EXPECT_FALSE(FindNumberInput("Remove Flow (Tank 3)"));

    // The windows' names, with units; a name that is no input stays as it is.
    const std::pair<const char*, const char*> windowNames[] = {
        {"MolarMass", "Molar mass (g/mol)"},
        {"logKow", "log Kow"},
        {"HalfLife_h(Aeration)", "Half-life, aeration (h)"},
        {"Area (Tank 0)", "Area, tank 1 (m\u00B2)"},
        {"Outflow VSS Conc (Tank 2)", "Outflow VSS concentration, tank 3 (g/m\u00B3)"},
        {"HalfLives", "HalfLives"},
    };
    for (const auto& [column, name] : windowNames)
        EXPECT_EQ(ShownName(column), name);
}

// The tables read and bind every column through its field: each field names the member it fills,
// of the kind its rule asks for.
TEST(InputFields, EveryFieldNamesTheMemberItFills)
{
    const auto members = [](const Field& f) {
        return int(f.chemical != nullptr) + int(f.owner == Owner::HalfLife) +
               int(f.plant != nullptr) + int(f.tank != nullptr) + int(f.chemicalWhole != nullptr) +
               int(f.chemicalFlag != nullptr) + int(f.plantCount != nullptr) +
               int(f.tankWhole != nullptr) + int(f.tankFlag != nullptr);
    };
    for (const auto* table : {ChemicalFields.data(), PlantFields.data(), TankFields.data()}) {
        const std::size_t count = table == ChemicalFields.data() ? ChemicalFields.size()
                                  : table == PlantFields.data()  ? PlantFields.size()
                                                                 : TankFields.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Field& f = table[i];
            SCOPED_TRACE(f.column);
            // The name is the record's Name; every other field has one member.
            EXPECT_EQ(members(f), f.rule == EntryRule::Text ? 0 : 1);
            const bool whole = f.chemicalWhole || f.plantCount || f.tankWhole;
            const bool flag = f.chemicalFlag || f.tankFlag;
            EXPECT_EQ(whole, f.rule == EntryRule::WholeNumber);
            EXPECT_EQ(flag, f.rule == EntryRule::Flag);
        }
    }
}

TEST(InputFields, RuleIntervalsHoldExactlyThePassingValues)
{
    const struct {
        EntryRule rule;
        double inside, outside;
    } cases[] = {
        {EntryRule::Positive, 1e-38, 0},
        {EntryRule::NonNegative, 0, -1e-38},
        {EntryRule::Fraction, 1, 1.0000001},
        {EntryRule::PositiveFraction, 1, 0},
        {EntryRule::Percent, 100, 100.00001},
        {EntryRule::LogKow, -3, 12.000001},
        {EntryRule::AboveAbsoluteZero, -273.1, -273.15},
        {EntryRule::Any, -1e38, 1e39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(RuleText(c.rule));
        double low = 0, high = 0;
        RuleInterval(c.rule, low, high);
        EXPECT_TRUE(Passes(c.rule, c.inside));
        EXPECT_FALSE(Passes(c.rule, c.outside));
        EXPECT_GE(c.inside, low);
        EXPECT_LE(c.inside, high);
    }
    EXPECT_FALSE(Passes(EntryRule::Any, 1e-39));
    EXPECT_FALSE(Passes(EntryRule::Any, std::nan("")));
}

// The number columns of the chemical table that a chemical of this choice uses.
std::set<std::string> chemicalInputs(const ChemicalChoice& choice)
{
    std::set<std::string> used;
    for (const Field& f : ChemicalFields)
        if (f.isNumber() && AppliesTo(f, choice))
            used.insert(f.column);
    return used;
}

TEST(InputFields, EachChemicalChoiceUsesTheInputsOfItsTypeAndBiodegradation)
{
    const std::set<std::string> halfLives = {"HalfLife_h(Primary)", "HalfLife_h(Aeration)",
                                             "HalfLife_h(Settling)", "HalfLife_h(LagoonAerated)",
                                             "HalfLife_h(LagoonFacultative)"};
    const struct {
        ChemicalChoice choice;
        std::set<std::string> used; // besides MolarMass and DataTemperature_C
        bool withHalfLives;
    } cases[] = {
        {{ChemicalType::Properties, false},
         {"WaterSolubility_g", "VapourPressure", "logKow"},
         true},
        {{ChemicalType::RelativeToWater, true}, {"Kaw", "Ksw", "ReadyTestValue"}, false},
        {{ChemicalType::RelativeToAir, false}, {"Kwa", "Ksa"}, true},
        // No type and no known choice: only the inputs of every chemical.
        {{ChemicalTypeOf(7), std::nullopt}, {}, false},
    };
    for (const auto& c : cases) {
        std::set<std::string> expected = c.used;
        expected.insert({"MolarMass", "DataTemperature_C"});
        if (c.withHalfLives)
            expected.insert(halfLives.begin(), halfLives.end());
        EXPECT_EQ(chemicalInputs(c.choice), expected);
    }
    EXPECT_EQ(TypeColumns(ChemicalType::RelativeToAir),
              (std::vector<ChemicalColumn>{ChemKwa, ChemKsa}));

    // A source text goes with the value it documents.
    ChemicalRecord chem;
    chem.Type = StoredType(ChemicalType::RelativeToWater);
    chem.UseReadyTest = VbTrue;
    EXPECT_FALSE(UsesSource(chem, *SourceOf(ChemLogKow)));
    EXPECT_TRUE(UsesSource(chem, *SourceOf(ChemKsw)));
    EXPECT_TRUE(UsesSource(chem, *SourceOf(ChemReadyTestValue)));
    EXPECT_FALSE(UsesSource(chem, *SourceOf(ChemHalfLife + 2)));
    EXPECT_TRUE(UsesSource(chem, ChemicalTextFields[ChemCAS]));
}

TEST(InputFields, ATankUsesTheRatesOfTheOptionsItsPlaceInTheLineOffers)
{
    const struct {
        int index;
        bool aerated, recycles, removes; // as set
        std::set<std::string> used;      // besides area, depth, outflow VSS and biomass fraction
    } cases[] = {
        // The first tank recycles to no tank before it.
        {0, false, true, true, {"Remove Flow", "Sludge Conc"}},
        // An aerated tank neither recycles nor removes sludge.
        {1, true, true, true, {"Aeration Rate"}},
        {2, false, true, false, {"Recycle Flow", "Sludge Conc"}},
        {1, false, false, false, {}},
    };
    for (const auto& c : cases) {
        TankRecord tank;
        tank.UseAeration = c.aerated ? VbTrue : VbFalse;
        tank.UseRecycle = c.recycles ? VbTrue : VbFalse;
        tank.UseRemove = c.removes ? VbTrue : VbFalse;
        const TankOptions set = OptionsSet(tank);
        EXPECT_EQ(set.recycles, c.recycles);
        EXPECT_EQ(set.removes, c.removes);
        std::set<std::string> used, expected = c.used;
        expected.insert({"Area", "Depth", "Outflow VSS Conc", "Biosolids Fraction"});
        const TankOptions options = OptionsInEffect(tank, c.index);
        for (const Field& f : TankFields)
            if (f.isNumber() && AppliesTo(f, options))
                used.insert(std::string(f.column).substr(0, std::string(f.column).find(" (Tank")));
        EXPECT_EQ(used, expected) << "tank " << c.index;
    }
}

} // namespace
