// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry rules a value must follow, on their own: what each rule allows, how a sentence words
// it, its interval and the sign switches of the dialogs' entry check. The field table
// (InputFields.h) gives each input its rule; code that needs only the rules includes this file,
// so that a change to the table does not reach it.

#include "model/SimulationRecords.h"

#include <string>

namespace InputFields {

// What a value must be. Every number must also lie within the entry range: zero, or a magnitude
// within 1E-38 to 1E+38.
enum class EntryRule {
    Any,                       // any number in the entry range
    Positive,                  // above zero
    NonNegative,               // zero or above
    Fraction,                  // 0 to 1
    PositiveFraction,          // above 0, at most 1
    Percent,                   // 0 to 100
    LogKow,                    // -3 to 12
    AboveAbsoluteZero,         // above -273.15 (degrees C)
    PKa,                       // -2 to 16
    IonLogDrop,                // 0 to 8 (log units)
    SludgeKd,                  // above zero, at most 1E+9 (L/kg)
    Enthalpy,                  // 0 to 150 (kJ/mol)
    BiodegradationTemperature, // -5 to 60 (degrees C)
    WaterTemperature,          // 0 to 40 (degrees C)
    PH,                        // 4 to 10
    Theta,                     // 1 to 1.15 (per degree C)
    WholeNumber,               // a whole number (a type, a count)
    Flag,                      // yes or no, stored 0/1
    Text                       // a name
};

inline constexpr float LargestMagnitude = 1E+38f;
inline constexpr float SmallestMagnitude = 1E-38f;
inline constexpr float AbsoluteZero_C = -273.15f;

// A record flag is on only when it holds the record's true (-1).
constexpr bool on(VbBool flag)
{
    return flag == VbTrue;
}

// Zero, or finite with a magnitude within the entry range.
bool WithinEntryRange(double value);
// The rule alone, without the entry range.
bool Follows(EntryRule rule, double value);
// The value, as a single, lies within the entry range and follows the rule.
bool Passes(EntryRule rule, double value);
// The rule in words for a sentence: "above zero", "from 0 to 1", ...; "" for Any.
const char* RuleText(EntryRule rule);
// The closed interval that holds every value passing the rule.
void RuleInterval(EntryRule rule, double& low, double& high);
// The sign switches of the dialogs' entry check that the rule implies: no negative number, no
// zero, a fraction only. The range rules (Percent, LogKow, AboveAbsoluteZero and the ranges of
// the optional inputs) are checked by their dialogs with their own messages.
struct EntrySwitches {
    bool noNegative = false, noZero = false, fractionOnly = false;
};
EntrySwitches SwitchesOf(EntryRule rule);

// Whether a spread of a value of this rule is given in its own units rather than relative to the
// value: log Kow, pKa, the ion drop, pH and the temperatures.
bool AbsoluteSpread(EntryRule rule);

// The shortest text that reads back to the same single (or double).
std::string ShortestText(float value);
std::string ShortestText(double value);

} // namespace InputFields
