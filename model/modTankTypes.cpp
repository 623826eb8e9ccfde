// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modTankTypes.h"

#include "model/InputFields.h"

namespace modTankTypes {

bool IsLagoon(int type)
{
    return type == TankLagoonAerated || type == TankLagoonFacultative;
}

int DeriveTankType(bool lagoon, bool aerated, bool& primaryPassed)
{
    if (aerated) {
        primaryPassed = true;
        return lagoon ? TankLagoonAerated : TankAeration;
    }
    if (lagoon)
        return TankLagoonFacultative;
    const int type = primaryPassed ? TankSettling : TankPrimary;
    primaryPassed = true;
    return type;
}

void PrepareForSimulation(PlantRecord& plant)
{
    bool primaryPassed = false;
    for (int i = 0; i < TankSlots; ++i) {
        TankRecord& k = plant.Tanks[i];
        if (i >= plant.NumberOfTanks) {
            k = TankRecord{};
            k.Type = TankNotInUse;
            continue;
        }
        // The options the plant dialog offers at this tank; the others are off, with their rate
        // or fraction 0.
        const InputFields::TankOptions options = InputFields::OptionsInEffect(k, i);
        k.Type = DeriveTankType(IsLagoon(k.Type), options.aerated, primaryPassed);
        const auto flag = [](bool on) { return on ? VbTrue : VbFalse; };
        k.UseAeration = flag(options.aerated);
        k.UseRecycle = flag(options.recycles);
        k.UseRemove = flag(options.removes);
        if (!options.aerated)
            k.AerationRate = 0;
        if (!options.recycles)
            k.RecycleFlow = 0;
        if (!options.removes)
            k.RemoveFlow = 0;
    }
}

} // namespace modTankTypes
