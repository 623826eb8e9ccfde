// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modSimulationInputs.h"

#include "model/modGeneralRecords.h"
#include "model/modRecordCheck.h"
#include "model/modTankTypes.h"

namespace modSimulationInputs {

Result<> PrepareChemical(const ChemicalRecord& stored, ChemicalRecord& prepared)
{
    modGeneral::ResetChemical(prepared);
    modGeneral::CopyChemicalInputs(prepared, stored);
    return modRecordCheck::CheckChemical(stored);
}

Result<> PreparePlant(const PlantRecord& stored, PlantRecord& prepared)
{
    PlantRecord plant = stored;
    modTankTypes::PrepareForSimulation(plant);
    modGeneral::ResetPlant(prepared);
    modGeneral::CopyPlantInputs(prepared, plant);
    return modRecordCheck::CheckPlant(stored);
}

} // namespace modSimulationInputs
