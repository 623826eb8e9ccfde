/*
 * Rewrites a plant's tank records in place, walking them in line order because a plain tank's type
 * depends on the plain tanks before it.
 */
#include "modTankTypes.h"

namespace modTankTypes {

bool IsLagoon(int type)
{
    return type == TankLagoonAerated || type == TankLagoonFacultative;
}

int DeriveTankType(bool lagoon, bool aerated, bool& plainTankSeen)
{
    if (lagoon)
        return aerated ? TankLagoonAerated : TankLagoonFacultative;
    if (aerated)
        return TankAeration;
    // Only plain tanks without aeration get this far, so lagoons and aerated tanks leave the flag
    // alone: plain, aerated, plain gives primary, aeration, settling.
    const int type = plainTankSeen ? TankSettling : TankPrimary;
    plainTankSeen = true;
    return type;
}

void PrepareForSimulation(PlantRecord& plant)
{
    bool plainTankSeen = false;
    for (int i = 0; i < TankSlots; ++i) {
        TankRecord& k = plant.Tanks[i];
        if (i >= plant.NumberOfTanks) {
            k = TankRecord{};
            k.Type = TankNotInUse;
            continue;
        }
        const bool aerated = k.UseAeration == VbTrue;
        k.Type = DeriveTankType(IsLagoon(k.Type), aerated, plainTankSeen);
        if (aerated) {
            k.UseRecycle = VbFalse;
            k.UseRemove = VbFalse;
        } else {
            k.UseAeration = VbFalse;
            k.AerationRate = 0;
        }
        // Must precede the test below, which then zeroes the flow of the recycle switched off
        // here.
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
