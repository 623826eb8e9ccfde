// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modGeneralRecords.h"

#include "model/InputFields.h"

namespace modGeneral {

void ResetChemical(ChemicalRecord& chem)
{
    chem = ChemicalRecord{};
    chem.Type = StoredType(ChemicalType::Properties);
}

void ResetPlant(PlantRecord& plant)
{
    plant = PlantRecord{};
    for (TankRecord& tank : plant.Tanks)
        tank.Type = TankNotInUse;
}

void CopyChemicalInputs(ChemicalRecord& destination, const ChemicalRecord& source)
{
    using namespace InputFields;
    destination.Name = source.Name;
    destination.Type = source.Type;
    destination.UseReadyTest = source.UseReadyTest;
    // The numbers that the source's type and biodegradation choice use.
    const ChemicalChoice choice = ChoiceOf(source);
    for (const Field& f : ChemicalFields)
        if (f.isNumber() && AppliesTo(f, choice))
            ValueIn(destination, f) = ValueIn(source, f);
    // The optional inputs that the source's type and dissociation use; the others are empty.
    for (const Field& f : ChemicalOptionalFields) {
        const bool applies = AppliesTo(f, choice);
        if (f.chemicalWhole)
            destination.*f.chemicalWhole = applies ? source.*f.chemicalWhole : 0;
        else
            OptionalIn(destination, f) = applies ? OptionalIn(source, f) : std::nullopt;
    }
    CopyChemicalTexts(destination, source);
}

void CopyOptionalInputs(ChemicalRecord& destination, const ChemicalRecord& source)
{
    for (const InputFields::Field& f : InputFields::ChemicalOptionalFields) {
        if (f.chemicalWhole)
            destination.*f.chemicalWhole = source.*f.chemicalWhole;
        else
            InputFields::OptionalIn(destination, f) = InputFields::OptionalIn(source, f);
    }
}

void CopyOptionalInputs(PlantRecord& destination, const PlantRecord& source)
{
    for (const InputFields::Field& f : InputFields::PlantOptionalFields)
        InputFields::OptionalIn(destination, f) = InputFields::OptionalIn(source, f);
}

void CopyChemicalTexts(ChemicalRecord& destination, const ChemicalRecord& source)
{
    for (const auto& field : InputFields::ChemicalTextFields)
        destination.*field.chemical = source.*field.chemical;
}

void CopyPlantTexts(PlantRecord& destination, const PlantRecord& source)
{
    for (const auto& field : InputFields::PlantTextFields)
        destination.*field.plant = source.*field.plant;
}

void CopyPlantInputs(PlantRecord& destination, const PlantRecord& source)
{
    destination.Name = source.Name;
    destination.NumberOfTanks = source.NumberOfTanks;
    destination.InfluentFlow = source.InfluentFlow;
    destination.InfluentVSSConc = source.InfluentVSSConc;
    destination.MTCGas = source.MTCGas;
    destination.MTCLiquid = source.MTCLiquid;
    for (int i = 0; i < TankSlots; ++i) {
        TankRecord& to = destination.Tanks[i];
        const TankRecord& from = source.Tanks[i];
        to.Type = from.Type;
        to.AerationRate = from.AerationRate;
        to.Area = from.Area;
        to.Depth = from.Depth;
        to.BiosolidsFraction = from.BiosolidsFraction;
        to.RecycleFlow = from.RecycleFlow;
        to.RemoveFlow = from.RemoveFlow;
        to.SludgeConc = from.SludgeConc;
        to.OutflowVSSConc = from.OutflowVSSConc;
        to.UseAeration = from.UseAeration;
        to.UseRecycle = from.UseRecycle;
        to.UseRemove = from.UseRemove;
    }
    CopyOptionalInputs(destination, source);
    CopyPlantTexts(destination, source);
}

void ForgetChemicalEntry(SimulationState& state)
{
    ResetChemical(state.General.WorkingChemical);
    ResetChemical(state.Dialogs.AcceptedChemical);
}

void ForgetPlantEntry(SimulationState& state)
{
    ResetPlant(state.General.PlantTableCopy);
    ResetPlant(state.Dialogs.AcceptedPlant);
}

bool UsesAquivalence(const ChemicalRecord& chem)
{
    return ChemicalTypeOf(chem.Type) == ChemicalType::RelativeToWater;
}

} // namespace modGeneral
