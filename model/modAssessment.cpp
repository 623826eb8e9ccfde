// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modAssessment.h"

#include <algorithm>

namespace modAssessment {

Figures Compute(const PlantRecord& plant, const MassBalanceTotals& totals, double dilution)
{
    Figures f;
    f.Dilution = std::max(dilution, LeastDilution);
    if (plant.EffluentFlow > 0)
        f.Effluent_gm3 = double(totals.Effluent_gh) / double(plant.EffluentFlow);
    f.Effluent_ugL = f.Effluent_gm3 * 1000.0;
    f.Receiving_ugL = f.Effluent_ugL / f.Dilution;

    // The chemical leaving with the wasted sludge and the VSS wasted, over every tank in use.
    double chemical_gh = 0, vss_gh = 0, sorbed_weighted = 0;
    // g/m3 of biosolids over kg/m3 of biosolids, in mg per kg.
    const double density = plant.BiosolidsDensity > 0 ? double(plant.BiosolidsDensity) : 1000.0;
    const int tanks = std::min<int>(plant.NumberOfTanks, TankSlots);
    for (int t = 0; t < tanks; ++t) {
        const TankRecord& k = plant.Tanks[std::size_t(t)];
        if (k.Type == TankNotInUse || k.UseRemove == VbFalse)
            continue;
        chemical_gh += k.RemoveFlux_gh;
        vss_gh += k.RemoveVSSFlow;
        sorbed_weighted += double(k.ConcBiosolids_gm3) / density * 1000.0 * k.RemoveVSSFlow;
    }
    if (vss_gh > 0) {
        f.SludgeDefined = true;
        // g chemical per g VSS is 1e6 mg per kg.
        f.Sludge_mgkgVSS = chemical_gh / vss_gh * 1.0e6;
        f.SludgeSolids_mgkgVSS = sorbed_weighted / vss_gh;
    }
    return f;
}

} // namespace modAssessment
