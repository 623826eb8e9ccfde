// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modSimulationInputs.h"

#include "model/modGeneralRecords.h"
#include "model/modRecordCheck.h"
#include "model/modTankTypes.h"

namespace modSimulationInputs {

modRecordCheck::RecordOutcome PrepareChemical(const ChemicalRecord& stored,
                                              ChemicalRecord& prepared)
{
    modGeneral::ResetChemical(prepared);
    modGeneral::CopyChemicalInputs(prepared, stored);
    return modRecordCheck::CheckChemical(stored);
}

modRecordCheck::RecordOutcome PreparePlant(const PlantRecord& stored, PlantRecord& prepared)
{
    PlantRecord plant = stored;
    modTankTypes::PrepareForSimulation(plant);
    modGeneral::ResetPlant(prepared);
    modGeneral::CopyPlantInputs(prepared, plant);
    return modRecordCheck::CheckPlant(stored);
}

namespace {

template <class Record>
Prepared<Record> prepared(Record record, const modRecordCheck::RecordOutcome& checked)
{
    Prepared<Record> out{std::move(record), {}, {}};
    if (!checked.ok) {
        out.problem = checked.message;
        out.column = checked.column;
    }
    return out;
}

} // namespace

PreparedChemical Chemical(const ChemicalRecord& stored)
{
    ChemicalRecord record;
    const modRecordCheck::RecordOutcome checked = PrepareChemical(stored, record);
    return prepared(std::move(record), checked);
}

PreparedPlant Plant(const PlantRecord& stored)
{
    PlantRecord record;
    const modRecordCheck::RecordOutcome checked = PreparePlant(stored, record);
    return prepared(std::move(record), checked);
}

} // namespace modSimulationInputs
