// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an engineer checks on a computed plant before trusting its numbers: that no tank sends out
// more solids than it receives, that retention times and the sludge age lie in the usual ranges
// of the tank types, and that no tank holds more chemical dissolved than the influent brings.
// The findings are warnings: the computation stands, the user is told.

#include "model/SimulationRecords.h"

#include <string>
#include <vector>

namespace modPlausibility {

// A tank may send out this much more VSS than it receives (fraction) before it is named.
inline constexpr double VssExcess = 0.05;

// The usual range of a tank type's hydraulic retention time, hours.
struct Range {
    double low = 0;
    double high = 0;
};
Range UsualRetentionTime_h(int tankType);
// The usual sludge age of an activated sludge plant (aeration vessel and what follows), days.
inline constexpr Range UsualSludgeAge_d = {2, 50};

// An aerated tank's biosolids fraction may differ from the share of its volume its mixed-liquor
// VSS takes (at the biosolids' density, 1E+6 g/m3) by this fraction before it is named.
inline constexpr double BiosolidsFractionSlack = 0.25;
inline constexpr double BiosolidsDensity_gm3 = 1e6;
// The usual ratio of diffused aeration: m3 of air per m3 of water the tank receives.
inline constexpr Range UsualAirToWater = {2, 40};
// A Ready Test result below this (%) falls in the table's slowest class, which still degrades.
inline constexpr double ReadyTestSlowest = 20;

// The warnings of a computed plant, in tank order, each one sentence without a closing full stop
// and without ";" ("Tank 3 sends out 3.84e6 g/h VSS but receives 3.74e6 g/h"). Empty when none.
std::vector<std::string> Check(const PlantRecord& plant, const MassBalanceTotals& totals);

// The warnings of a computed simulation: those of the chemical at the plant's conditions
// (modConditions::Warnings), then those of the plant.
std::vector<std::string> Check(const ChemicalRecord& chemical, const PlantRecord& plant,
                               const MassBalanceTotals& totals);

// The warnings as one cell of a batch file: joined by ";", empty when none.
std::string Joined(const std::vector<std::string>& warnings, const char* separator = ";");

// A number in three significant digits as the warnings write it: "3.84e6", "2.4", "0.0123".
std::string Short(double value);

} // namespace modPlausibility
