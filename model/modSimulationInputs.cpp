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

namespace {

template <class Record> Prepared<Record> prepared(Record record, const Result<>& checked)
{
    Prepared<Record> out{std::move(record), {}, {}};
    if (!checked) {
        out.problem = checked.message();
        out.column = checked.field();
    }
    return out;
}

} // namespace

PreparedChemical Chemical(const ChemicalRecord& stored)
{
    ChemicalRecord record;
    const Result<> checked = PrepareChemical(stored, record);
    return prepared(std::move(record), checked);
}

PreparedPlant Plant(const PlantRecord& stored)
{
    PlantRecord record;
    const Result<> checked = PreparePlant(stored, record);
    return prepared(std::move(record), checked);
}

} // namespace modSimulationInputs
