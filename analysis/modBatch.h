// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Batch runs: every chemical of a list in every plant of a list, each pair computed on its own
// copies of the records, spread over threads.

#include "AnalysisRecords.h"

#include <string>
#include <vector>

namespace modBatch {

// Computes one chemical in one plant (both as prepared for the computation) on copies of the
// records and collects the six results. On failure values are zero and failure (when given)
// receives the model's sentence. warnings (when given) receives the plausibility warnings of the
// computed plant.
bool ComputeResults(const ChemicalRecord& chemical, const PlantRecord& plant, float inflowConc_gm3,
                    Analysis::ResultValues& values, std::string* failure = nullptr,
                    std::vector<std::string>* warnings = nullptr);

// The six results of a computed simulation.
Analysis::ResultValues CollectResults(const PlantRecord& plant, const MassBalanceTotals& totals);

// Every pair of the input: chemicals in their order, for each the plants in their order. A pair
// whose chemical or plant carries a problem fails with that sentence (the chemical's first); one
// failing pair never stops the others.
Analysis::BatchResult RunBatch(const Analysis::BatchInput& input,
                               const Analysis::RunControl& control = {});

} // namespace modBatch
