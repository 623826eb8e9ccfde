// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a tank's type follows from the user's choices: Tank or Lagoon, aerated or not, and the
// tank's place in the line. Shared by the plant dialog (OK and Save), its database confirmation
// and the command-line program, so all of them give a plant the same types.

#include "model/SimulationRecords.h"

namespace modTankTypes {

// True for the two lagoon types (Lagoon - A, Lagoon - F).
bool IsLagoon(int type);

// Type of one tank, called for the tanks in line order with primaryPassed false before the first.
// A plain tank (not a lagoon, not aerated) is a primary clarifier only while no plain tank and no
// aerated tank (aeration vessel or aerated lagoon) stands before it; every other plain tank
// settles what an earlier tank passed on and is a settling tank. A facultative lagoon leaves
// primaryPassed as it is.
int DeriveTankType(bool lagoon, bool aerated, bool& primaryPassed);

// Prepares a stored plant as the plant dialog's OK would hand it to the simulation: the types of
// tanks 0 .. NumberOfTanks-1 derived from Lagoon (stored type 3 or 4) and aeration, the rate and
// fractions of options that are off set to 0, an aerated tank neither recycling nor removing,
// the first tank never recycling, and the unused slots cleared to type 5.
void PrepareForSimulation(PlantRecord& plant);

} // namespace modTankTypes
