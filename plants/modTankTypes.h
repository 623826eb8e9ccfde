#pragma once
// How a tank's type follows from the user's choices: Tank or Lagoon, aerated or not, and the
// tank's place in the line. Shared by the plant dialog's OK and the command-line program, so
// both hand the same plant to the computation.

#include "SimulationRecords.h"

namespace modTankTypes {

// True for the two lagoon types (Lagoon - A, Lagoon - F).
bool IsLagoon(int type);

// Type of one tank. plainTankSeen tracks the line: the first plain tank without aeration is a
// primary clarifier, every later one a settling tank, wherever the aerated tanks stand.
int DeriveTankType(bool lagoon, bool aerated, bool& plainTankSeen);

// Prepares a stored plant as the plant dialog's OK would hand it to the simulation: the types of
// tanks 0 .. NumberOfTanks-1 derived from Lagoon (stored type 3 or 4) and aeration, the rate and
// fractions of options that are off set to 0, an aerated tank neither recycling nor removing,
// the first tank never recycling, and the unused slots cleared to type 5.
void PrepareForSimulation(PlantRecord& plant);

} // namespace modTankTypes
