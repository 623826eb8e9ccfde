// SPDX-License-Identifier: GPL-3.0-or-later
// The table of input fields: every number input reaches its own member of the records, the
// columns are named once, and each rule's interval holds exactly the values that pass it.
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

} // namespace
