// SPDX-License-Identifier: GPL-3.0-or-later
// Stored records checked with the dialogs' entry rules: every sample passes, and each kind of
// impossible value is refused with its field, its tank and its value.

#include "model/InputFields.h"
#include "model/modRecordCheck.h"
#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Samples;
using modRecordCheck::CheckChemical;
using modRecordCheck::CheckPlant;

TEST(RecordCheck, SampleRecordsPass)
{
    for (const ChemicalRecord& c :
         {typeOneChemical(), typeTwoChemical(), typeThreeReadyTest(0), typeThreeReadyTest(100)})
        EXPECT_TRUE(CheckChemical(c).ok()) << c.Name;
    for (const PlantRecord& p :
         {onePrimaryTank(), activatedSludge(), twoLagoons(), equalTanks(1), equalTanks(2)})
        EXPECT_TRUE(CheckPlant(p).ok()) << p.Name;
    // Edges the dialogs accept: log Kow -3 and 12, Kaw zero, biomass fraction 0 and 1,
    // fractions of exactly 1, a negligible half-life, a temperature just above absolute zero.
    ChemicalRecord edges = typeOneChemical();
    edges.logKow = -3;
    edges.HalfLife_h[4] = 1e11f;
    edges.DataTemperature_C = -273.1f;
    EXPECT_TRUE(CheckChemical(edges).ok());
    edges.logKow = 12;
    EXPECT_TRUE(CheckChemical(edges).ok());
    ChemicalRecord kawZero = typeTwoChemical();
    kawZero.Kaw = 0;
    EXPECT_TRUE(CheckChemical(kawZero).ok());
    PlantRecord plant = activatedSludge();
    plant.Tanks[0].BiosolidsFraction = 0;
    plant.Tanks[1].BiosolidsFraction = 1;
    plant.Tanks[2].RecycleFlow = 1;
    EXPECT_TRUE(CheckPlant(plant).ok());
}

TEST(RecordCheck, ImpossibleChemicalValuesAreNamed)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::function<void(ChemicalRecord&)> change;
        const char* expected;
    } cases[] = {
        {[](ChemicalRecord& c) { c.MolarMass = -5; },
         "The molar mass is -5 g/mol; it must be above zero."},
        {[](ChemicalRecord& c) { c.MolarMass = 0; }, "The molar mass is 0 g/mol"},
        {[](ChemicalRecord& c) { c.DataTemperature_C = -300; },
         "The data temperature is -300 \u00B0C; it must be above absolute zero"},
        {[](ChemicalRecord& c) { c.DataTemperature_C = -273.15f; }, "The data temperature is"},
        {[](ChemicalRecord& c) { c.Type = 4; }, "The chemical type is 4; it must be 1, 2 or 3."},
        {[](ChemicalRecord& c) { c.WaterSolubility_g = -1; }, "The water solubility is -1"},
        {[](ChemicalRecord& c) { c.VapourPressure = 0; }, "The vapour pressure is 0 Pa"},
        {[](ChemicalRecord& c) { c.logKow = 12.01f; },
         "The log Kow is 12.01; it must be from -3 to 12."},
        {[](ChemicalRecord& c) { c.HalfLife_h[2] = -4; },
         "The Settling half-life is -4 h; it must be above zero."},
        {[](ChemicalRecord& c) { c.MolarMass = inf; }, "within 1E-38 to 1E+38 in magnitude"},
        {[](ChemicalRecord& c) { c.MolarMass = 3e38f; }, "The molar mass is 3e+38 g/mol"},
        {[](ChemicalRecord& c) { c.Name = "   "; }, "The chemical has no name."},
        {[](ChemicalRecord& c) {
             c.UseReadyTest = VbTrue;
             c.ReadyTestValue = 100.5f;
         },
         "The Ready Test result is 100.5 %; it must be from 0 to 100 %."},
    };
    for (const auto& c : cases) {
        ChemicalRecord chem = typeOneChemical();
        c.change(chem);
        EXPECT_NE(CheckChemical(chem).message().find(c.expected), std::string::npos)
            << c.expected << "\n  got: " << CheckChemical(chem).message();
    }
    ChemicalRecord two = typeTwoChemical();
    two.Ksw = 0;
    EXPECT_EQ(CheckChemical(two).message(),
              "The solids-water partition coefficient is 0; it must be above "
              "zero.");
    ChemicalRecord three = typeThreeReadyTest();
    three.Kwa = -1;
    EXPECT_EQ(CheckChemical(three).message(),
              "The water-air partition coefficient is -1; it must be zero "
              "or more.");
}

TEST(RecordCheck, ImpossiblePlantValuesAreNamedWithTheirTank)
{
    const struct {
        std::function<void(PlantRecord&)> change;
        const char* expected;
    } cases[] = {
        {[](PlantRecord& p) { p.NumberOfTanks = 4; },
         "The number of tanks is 4; it must be 1, 2 or 3."},
        {[](PlantRecord& p) { p.NumberOfTanks = 0; }, "The number of tanks is 0"},
        {[](PlantRecord& p) { p.InfluentFlow = 0; }, "The total influent flow is 0 m\u00B3/h"},
        {[](PlantRecord& p) { p.InfluentVSSConc = -1; }, "The influent VSS concentration is -1"},
        {[](PlantRecord& p) { p.MTCGas = -5; }, "The gas-phase mass transfer coefficient is -5"},
        {[](PlantRecord& p) { p.Tanks[1].Area = -3; },
         "Tank 2: the area is -3 m\u00B2; it must be above zero."},
        {[](PlantRecord& p) { p.Tanks[2].Depth = 0; }, "Tank 3: the depth is 0 m"},
        {[](PlantRecord& p) { p.Tanks[0].BiosolidsFraction = -0.1f; },
         "Tank 1: the biomass fraction of VSS is -0.1; it must be from 0 to 1."},
        {[](PlantRecord& p) { p.Tanks[2].RecycleFlow = -0.5f; },
         "Tank 3: the recycled fraction is -0.5; it must be above 0 and at most 1."},
        {[](PlantRecord& p) { p.Tanks[0].RemoveFlow = 1.5f; },
         "Tank 1: the removed fraction is 1.5"},
        {[](PlantRecord& p) { p.Tanks[2].SludgeConc = 0; },
         "Tank 3: the sludge VSS concentration is 0 g/m\u00B3"},
        {[](PlantRecord& p) { p.Tanks[1].AerationRate = -1; }, "Tank 2: the aeration rate is -1"},
        {[](PlantRecord& p) { p.Tanks[1].OutflowVSSConc = std::nanf(""); },
         "Tank 2: the outflow VSS concentration is not a number; it must be within"},
    };
    for (const auto& c : cases) {
        PlantRecord plant = activatedSludge();
        c.change(plant);
        EXPECT_NE(CheckPlant(plant).message().find(c.expected), std::string::npos)
            << c.expected << "\n  got: " << CheckPlant(plant).message();
    }
    // Flags the dialog cannot set are not looked at: recycling on the first tank or on an
    // aerated one.
    PlantRecord plant = activatedSludge();
    plant.Tanks[0].UseRecycle = VbTrue;
    plant.Tanks[0].RecycleFlow = -1;
    plant.Tanks[1].UseRemove = VbTrue;
    plant.Tanks[1].RemoveFlow = 7;
    EXPECT_TRUE(CheckPlant(plant).ok());
}

// The CAS number's form and check digit: each digit before the check digit times its place
// from the right, summed, last digit. A mistyped digit or two swapped neighbours is caught.
TEST(RecordCheck, CasNumbersNeedTheirFormAndCheckDigit)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"71-43-2", true},            // benzene: 3x1 + 4x2 + 1x3 + 7x4 = 42
        {"7732-18-5", true},          // water: 105
        {"25155-30-0", true},         // seven places before the check digit's group
        {"1071-83-6", true},          // glyphosate: 56
        {"50-00-0", true},            // formaldehyde: 20, check digit 0
        {"71-43-3", false},           // wrong check digit
        {"17-43-2", false},           // first two digits swapped
        {"71-34-2", false},           // middle digits swapped
        {"071-43-2", false},          // a leading zero
        {"1-43-2", false},            // one digit before the first hyphen
        {"12345678-90-1", false},     // eight
        {"7143-2", false},            // a hyphen missing
        {"71-432-2", false},          // three in the middle group
        {"71-43-", false},            // no check digit
        {"71-43-22", false},          // two check digits
        {" 71-43-2", false},          // blanks are not tidied here
        {"71\u201343\u20132", false}, // en dashes
        {"7a-43-2", false},
    };
    for (const Case& c : cases) {
        const Result<> checked = modRecordCheck::CheckCas(c.text);
        EXPECT_EQ(checked.ok(), c.valid) << '"' << c.text << "\": " << checked.message();
    }
    EXPECT_EQ(modRecordCheck::CheckCas("71-43-3").message(),
              "The CAS number \"71-43-3\" ends in 3, but its check digit must be 2; a digit is "
              "probably mistyped.");

    // The record checks refuse a chemical by its CAS column, after its numbers.
    ChemicalRecord chem = typeOneChemical();
    chem.CAS = "71-43-3";
    const auto refused = CheckChemical(chem);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.field(), "CAS");
    chem.MolarMass = -1;
    EXPECT_EQ(CheckChemical(chem).field(), "MolarMass");
}

// A descriptive text longer than the limit is refused by its column; one at the limit passes,
// counted in characters, not bytes.
TEST(RecordCheck, DescriptiveTextsHaveALengthLimit)
{
    ChemicalRecord chem = typeOneChemical();
    std::string atLimit;
    for (int i = 0; i < InputFields::MaxTextLength; ++i)
        atLimit += "\u00B5"; // two bytes each
    chem.SourceHalfLife = atLimit;
    EXPECT_TRUE(CheckChemical(chem).ok());
    chem.SourceHalfLife += "x";
    EXPECT_EQ(CheckChemical(chem).field(), "Source(HalfLife_h)");

    PlantRecord plant = activatedSludge();
    plant.Notes = std::string(std::size_t(InputFields::MaxTextLength) + 1, 'n');
    const auto refused = CheckPlant(plant);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.field(), "Notes");
}

// The optional inputs are checked only when given and used: an acid or a base needs its pKa, a
// value given must lie in its range, and those of another type or of a neutral chemical are not
// looked at.
TEST(RecordCheck, OptionalInputsAreCheckedWhereTheyApply)
{
    const struct {
        std::function<void(ChemicalRecord&, PlantRecord&)> change;
        const char* expected; // "" when the records pass
        const char* column;
    } cases[] = {
        {[](ChemicalRecord& c, PlantRecord& p) {
             c.Dissociation = DissociationAcid;
             c.pKa = 4.15f;
             c.IonLogDrop = 0;
             c.SludgeKd_Lkg = 1e9f;
             c.HenryEnthalpy_kJmol = 150;
             c.BiodegradationTemperature_C = -5;
             p.WaterTemperature_C = 0;
             p.pH = 10;
             p.BiodegradationTheta = 1;
         },
         "", ""},
        {[](ChemicalRecord& c, PlantRecord&) { c.Dissociation = DissociationBase; },
         "The chemical is a base, so its pKa must be given.", "pKa"},
        {[](ChemicalRecord& c, PlantRecord&) {
             c.Dissociation = DissociationAcid;
             c.pKa = 16.5f;
         },
         "The pKa is 16.5; it must be from -2 to 16.", "pKa"},
        {[](ChemicalRecord& c, PlantRecord&) { c.Dissociation = 3; },
         "The dissociation is 3; it must be 0 (neutral), 1 (acid) or 2 (base).", "Dissociation"},
        // A neutral chemical's ion inputs are not used.
        {[](ChemicalRecord& c, PlantRecord&) {
             c.pKa = 40;
             c.IonLogDrop = -1;
         },
         "", ""},
        {[](ChemicalRecord& c, PlantRecord&) { c.SludgeKd_Lkg = 0; },
         "The measured sludge Kd is 0 L/kg; it must be above zero and at most 1E+9 L/kg.",
         "SludgeKd_Lkg"},
        {[](ChemicalRecord& c, PlantRecord&) { c.HenryEnthalpy_kJmol = -1; },
         "The enthalpy of the Henry's law constant is -1 kJ/mol", "HenryEnthalpy_kJmol"},
        {[](ChemicalRecord& c, PlantRecord&) { c.BiodegradationTemperature_C = 61; },
         "The biodegradation temperature is 61 \u00B0C; it must be from -5 to 60 \u00B0C.",
         "BiodegradationTemperature_C"},
        {[](ChemicalRecord&, PlantRecord& p) { p.pH = 3.5f; },
         "The pH is 3.5; it must be from 4 to 10.", "pH"},
        {[](ChemicalRecord&, PlantRecord& p) { p.WaterTemperature_C = 41; },
         "The water temperature is 41 \u00B0C", "Water Temperature"},
        {[](ChemicalRecord&, PlantRecord& p) { p.BiodegradationTheta = 1.2f; },
         "The biodegradation temperature factor is 1.2 per \u00B0C; it must be from 1 to 1.15.",
         "Biodegradation Theta"},
    };
    for (const auto& c : cases) {
        ChemicalRecord chem = typeOneChemical();
        PlantRecord plant = activatedSludge();
        c.change(chem, plant);
        const Result<> checked = CheckChemical(chem) ? CheckPlant(plant) : CheckChemical(chem);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(checked.ok(), std::string(c.expected).empty()) << checked.message();
        EXPECT_NE(checked.message().find(c.expected), std::string::npos) << checked.message();
        EXPECT_EQ(checked.field(), c.column);
    }
    // Types 2 and 3 give apparent values: a dissociation and a measured Kd are theirs to ignore.
    ChemicalRecord two = typeTwoChemical();
    two.Dissociation = 7;
    two.SludgeKd_Lkg = -3;
    EXPECT_TRUE(CheckChemical(two).ok()) << CheckChemical(two).message();
}
