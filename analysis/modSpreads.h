// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The inputs an uncertainty run varies: every numeric input of the chemical (of its type) and of
// the plant, named as its database column, with its entry rule and its default spread; and the
// spreads file that overrides the defaults.
//
// Default spreads (the stored value is the median of a log-normal and the mean of a normal):
//   half-lives                                  one shared log-normal factor, geometric sd 3
//                                               (a half-life of 1E+11 h, no degradation, is
//                                               never varied)
//   water solubility, vapour pressure, Kaw, Ksw,
//   Kwa, Ksa                                    log-normal, geometric sd 2
//   logKow                                      normal, sd 0.3 log units
//   MTC Liquid, MTC Gas                         log-normal, geometric sd 1.5
//   Influent Flow, Recycle Flow, Remove Flow    normal, 10 % relative sd
//   Influent VSS Conc, Outflow VSS Conc, Sludge
//   Conc, Biosolids Fraction, Aeration Rate     normal, 20 % relative sd; in an aerated tank the
//                                               Biosolids Fraction and the Outflow VSS Conc
//                                               share one factor (the same mixed liquor)
//   the solids each tank's VSS balance
//   determines (BalancedBy)                     not drawn: worked out from the drawn values, so
//                                               that every tank of a drawn plant sends out the
//                                               same share of the solids it receives as the
//                                               stored plant does
//   MolarMass, DataTemperature_C, Area, Depth   fixed
//   pKa (an acid or a base)                     normal, sd 0.3 log units
//   IonLogDrop (an acid or a base)              normal, sd 0.5 log units around the given value
//                                               or 3.5
//   SludgeKd_Lkg (when given)                   log-normal, geometric sd 2
//   HenryEnthalpy_kJmol,
//   BiodegradationTemperature_C, Water
//   Temperature, pH, Biodegradation Theta       fixed (a spreads line varies them around the
//                                               given value or the one an empty field stands
//                                               for: 40 kJ/mol, the data temperature, 7, 1.07);
//                                               the sd of pH and the temperatures is in their
//                                               own units
// A drawn value that fails the field's entry rule (fractions within 0..1, positive quantities
// above zero, logKow within -3..12) is drawn again within the rule.
//
// A shared factor multiplies every member by one draw per sample (median or mean 1, the
// members' spread): the half-lives of a chemical describe one biodegradability, the solids of an
// aerated tank one mixed liquor. A spreads line for a member takes it out of its group: it then
// varies alone. The line "HalfLives" sets the distribution of the half-lives' factor ("fixed"
// leaves the half-lives unvaried).

#include "analysis/AnalysisRecords.h"
#include "model/InputFields.h"
#include "model/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modSpreads {

// The entry rules and fields are those of the records (InputFields).
using EntryRule = InputFields::EntryRule;
using InputFields::RuleInterval;
// Whether a value (as a single) passes the rule and the entry range.
inline bool PassesEntryRule(EntryRule rule, double value)
{
    return InputFields::Passes(rule, value);
}

// A numeric input field of the records.
using InputField = InputFields::NumberInput;

// Every field a spreads file may name (tank fields of tanks 0, 1 and 2): the number inputs of
// the records but the Ready Test result, which is not varied, then the optional inputs.
std::vector<InputField> AllFields();
std::optional<InputField> FindField(std::string_view name);

// The field's value as the computation takes it (an empty optional input: what it stands for),
// and the value set in the records (an optional input is then given).
inline float ValueOf(const InputField& field, const ChemicalRecord& chemical,
                     const PlantRecord& plant)
{
    return field.valueIn(chemical, plant);
}
inline void SetValue(const InputField& field, ChemicalRecord& chemical, PlantRecord& plant,
                     float value)
{
    field.setIn(chemical, plant, value);
}
// Whether a spread of the field is given in the field's own units (log Kow, pKa, the ion drop,
// pH, temperatures) rather than relative to its value.
inline bool AbsoluteSd(const InputField& field)
{
    return InputFields::AbsoluteSpread(field.rule);
}

// The default spread of a field for this chemical and plant; nothing when the field is not an
// input of them (a partition coefficient of another chemical type, a tank the plant lacks, a
// half-life of a tank type the plant does not have, the rate of a tank that is not aerated).
std::optional<Analysis::Spread>
DefaultSpread(const InputField& field, const ChemicalRecord& chemical, const PlantRecord& plant);

// The solids of a tank that its VSS balance determines in a drawn plant, unless a spreads line
// draws them (a "fixed" line leaves them to the balance): the Sludge Conc of a tank that recycles
// or wastes sludge (its sludge carries what the tank receives and does not send on); otherwise, for
// a tank that no sludge is returned to (a lagoon, a tank of a line without recycle), its Outflow
// VSS Conc, and in an aerated tank its Biosolids Fraction with it (the same mixed liquor). An
// aeration tank fed with return sludge keeps its drawn mixed liquor: the settler after it balances
// the two.
enum class BalancedSolids { None, SludgeConc, OutflowVSSConc };
BalancedSolids BalancedBy(const PlantRecord& plant, int tank);
// Whether the field is one that the balance of its tank determines (BalancedBy).
bool IsBalanced(const InputField& field, const PlantRecord& plant);

// The spreads file's name of the half-lives' shared factor.
inline constexpr const char* SharedHalfLivesName = "HalfLives";
// The half-life that stands for "no degradation"; it is never varied.
inline constexpr float NoDegradationHalfLife = 1E+11f;

// The groups of inputs drawn with one shared factor.
inline constexpr int NoGroup = -1;
inline constexpr int HalfLifeGroup = 0;
inline constexpr int MixedLiquorGroup(int tank)
{
    return 1 + tank;
}
inline constexpr int GroupCount = 4;

struct VariedInput {
    InputField field;
    Analysis::Spread spread; // the member's own spread, or its group's factor's
    float stored = 0;        // the unvaried value
    int group = NoGroup;     // the shared factor it is drawn with, NoGroup when alone
};

// The inputs of this chemical and plant that vary under the defaults and the overrides, in field
// order. Overrides of fields that are not inputs of this pair are listed in ignored.
std::vector<VariedInput> VariedInputs(const ChemicalRecord& chemical, const PlantRecord& plant,
                                      const std::vector<Analysis::SpreadOverride>& overrides,
                                      std::vector<std::string>* ignored = nullptr);

// Every input of this chemical and plant with its default spread, fixed ones included, in field
// order: the rows a spreads table offers for editing.
std::vector<VariedInput> SpreadableInputs(const ChemicalRecord& chemical, const PlantRecord& plant);

// The distribution's name in a spreads file: fixed, normal, lognormal or uniform.
const char* DistributionName(Analysis::Distribution distribution);

// Writes a spreads file: the header line, then one line per spread (p1 and p2 empty where the
// distribution takes none).
std::string SpreadsCsv(const std::vector<Analysis::SpreadOverride>& spreads);

// Reads a spreads file: CSV lines "field,distribution,p1,p2" (an optional header line of exactly
// these names); field is an input's name or HalfLives. Fails with the first refusal as a sentence
// beginning with "Line N: ".
Result<> ParseSpreads(std::string_view text, std::vector<Analysis::SpreadOverride>& out);

// A normal spread wider than this many times the value (log units for logKow) is warned of.
inline constexpr double MaxSensibleRelativeSd = 10;

// Warnings about spreads of a file that are allowed but make little sense, one sentence each
// starting with the field's name: a normal spread with a standard deviation above
// MaxSensibleRelativeSd, and a spread that leaves its input at one value (often an end of the
// values it may take) in every sample. Only the inputs the overrides name are looked at.
std::vector<std::string> SpreadWarnings(const std::vector<VariedInput>& inputs,
                                        const std::vector<Analysis::SpreadOverride>& overrides);

} // namespace modSpreads
