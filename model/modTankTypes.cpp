// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modTankTypes.h"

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
        const bool aerated = k.UseAeration == VbTrue;
        k.Type = DeriveTankType(IsLagoon(k.Type), aerated, primaryPassed);
        if (aerated) {
            k.UseRecycle = VbFalse;
            k.UseRemove = VbFalse;
        } else {
            k.UseAeration = VbFalse;
            k.AerationRate = 0;
        }
        if (i == 0)
            k.UseRecycle = VbFalse;
        if (k.UseRecycle != VbTrue) {
            k.UseRecycle = VbFalse;
            k.RecycleFlow = 0;
        }
        if (k.UseRemove != VbTrue) {
            k.UseRemove = VbFalse;
            k.RemoveFlow = 0;
        }
    }
}

} // namespace modTankTypes
