// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures an assessment reports for a computed simulation, beside the removal shares: the
// concentration leaving in the effluent, the concentration in the wasted sludge and the
// predicted concentration in the receiving water after dilution. Computed in double from the
// single-precision results.

#include "model/SimulationRecords.h"

namespace modAssessment {

// The usual screening dilution of the effluent in the receiving water.
inline constexpr double DefaultDilution = 10.0;
// The smallest dilution factor that means anything: the river cannot concentrate the effluent.
inline constexpr double LeastDilution = 1.0;
// The largest: the top of the entry range. A factor may be any number in between, whole or not.
inline constexpr double GreatestDilution = 1e38;

// The one range of a dilution factor, for every place that reads or takes one.
constexpr bool IsDilution(double dilution)
{
    return dilution >= LeastDilution && dilution <= GreatestDilution;
}

struct Figures {
    double Dilution = DefaultDilution;
    double Effluent_gm3 = 0;    // effluent load over effluent water flow
    double Effluent_ugL = 0;    // the same in µg/L (1 g/m3 = 1000 µg/L)
    bool SludgeDefined = false; // false when the plant wastes no VSS
    double Sludge_mgkgVSS = 0;  // chemical in the wasted sludge over the VSS wasted, mg/kg VSS
    // The chemical sorbed to the wasted VSS, mg/kg VSS: each wasting tank's biosolids
    // concentration, weighted by the VSS it wastes. What a measurement of the solids gives.
    double SludgeSolids_mgkgVSS = 0;
    double Receiving_ugL = 0; // effluent concentration over the dilution factor, µg/L
};

// The figures of a computed plant. The dilution must be at least LeastDilution (the callers
// check what the user typed; a smaller value here is taken as LeastDilution). The effluent
// figures are 0 when the plant sends out no water.
Figures Compute(const PlantRecord& plant, const MassBalanceTotals& totals,
                double dilution = DefaultDilution);

} // namespace modAssessment
