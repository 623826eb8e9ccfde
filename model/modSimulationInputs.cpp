#include "modSimulationInputs.h"

#include "modGeneralRecords.h"
#include "modRecordCheck.h"
#include "modTankTypes.h"

namespace modSimulationInputs {

std::string PrepareChemical(const ChemicalRecord& stored, ChemicalRecord& prepared)
{
    modGeneral::ResetChemical(prepared);
    modGeneral::CopyChemicalInputs(prepared, stored);
    return modRecordCheck::CheckChemical(stored);
}

std::string PreparePlant(const PlantRecord& stored, PlantRecord& prepared)
{
    PlantRecord plant = stored;
    modTankTypes::PrepareForSimulation(plant);
    modGeneral::ResetPlant(prepared);
    modGeneral::CopyPlantInputs(prepared, plant);
    return modRecordCheck::CheckPlant(stored);
}

} // namespace modSimulationInputs
