// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry rules of the chemical and plant dialogs, applied to records that did not come
// through a dialog: values stored by another program or an older version, rows of a batch or of
// an imported table. A record that fails is reported, never computed.

#include "model/Result.h"
#include "model/SimulationRecords.h"

#include <string>

namespace modRecordCheck {

// Longest name of a chemical or plant, in characters: the width of the tables' text column.
// The name fields take no more, and an imported row with a longer name is refused.
inline constexpr int MaxNameLength = 255;

// A record check succeeds, or fails (FailureKind::ImpossibleValue) with the database column of
// the field that fails as its field ("Area (Tank 1)").

// Succeeds when every input of the chemical passes the rules of the chemical dialog: molar mass
// above zero, data temperature above absolute zero, type 1, 2 or 3 with that type's partitioning
// data (solubility and vapour pressure above zero, logKow from -3 to 12; Kaw and Kwa zero or more,
// Ksw and Ksa above zero), a Ready Test result from 0 to 100 % or five half-lives above zero,
// and every number within 1E-38 to 1E+38 in magnitude (or zero); of the optional inputs that
// its type uses, a dissociation of 0, 1 or 2, the pKa of an acid or a base given (-2 to 16) and
// each value given within its range (InputFields::ChemicalOptionalFields). Otherwise the message
// is one sentence naming the first field that fails, its value and the rule, for example
// "The molar mass is -5 g/mol; it must be above zero."
// Costs a few comparisons; a record that passes allocates nothing.
Result<> CheckChemical(const ChemicalRecord& chem);

// A CAS Registry Number as written: success when text is empty or a valid number, else the
// sentence that says what is wrong. A CAS number is two to seven digits (the first not 0), a
// hyphen, two digits, a hyphen and the check digit: the last digit of the sum of the other digits,
// each times its place counted from the right (1 for the digit before the check digit).
// "7732-18-5": 8x1 + 1x2 + 2x3 + 3x4 + 7x5 + 7x6 = 105, so the check digit is 5.
Result<> CheckCas(const std::string& text);

// The descriptive texts of a record pass when the CAS number does (CheckCas) and no text is
// longer than InputFields::MaxTextLength characters. CheckChemical and CheckPlant include these
// checks after the numbers'.
Result<> CheckChemicalTexts(const ChemicalRecord& chem);
Result<> CheckPlantTexts(const PlantRecord& plant);

// The same for a plant: one to three tanks, total flow above zero, influent VSS and both mass
// transfer coefficients zero or more; then, tank by tank, area, depth and outflow VSS above
// zero, biomass fraction from 0 to 1, the aeration rate above zero when aerated, the recycled
// (not on the first tank, not when aerated) and removed (not when aerated) fractions above 0 and
// at most 1 when used, and the sludge VSS above zero when sludge is recycled or removed; the
// water temperature, pH and biodegradation theta within their ranges when given. A
// failing tank value is named with its tank: "Tank 2: the area is -3 m²; it must be above zero."
Result<> CheckPlant(const PlantRecord& plant);

} // namespace modRecordCheck
