// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Monte Carlo uncertainty of one chemical in one plant: every varied input drawn from its spread,
// each sample computed on its own copies of the records, then the statistics of the six results
// and the Spearman rank correlation of each varied input with each result.

#include "analysis/AnalysisRecords.h"

#include <string>

namespace modUncertainty {

// The records an uncertainty run varies: the prepared chemical with half-lives derived from a
// Ready Test result taken as its half-lives (so that they can vary), names cleared.
void SamplingBase(ChemicalRecord& chemical, PlantRecord& plant);

// Runs the samples and the statistics. Fails (finished false, failure set) when the unvaried
// inputs cannot be computed. The same input gives the same result for any thread count.
Analysis::UncertaintyResult RunUncertainty(const Analysis::UncertaintyInput& input,
                                           const Analysis::RunControl& control = {});

// The sentence on the drawn plants that fail a plausibility check, as the window, the printed
// pages and the command line give it: "12 of the 10000 finished samples (0.12 %) draw a plant
// that fails a plausibility check", and for a run that keeps only plausible plants
// "; keep only plausible plants: 9988 kept, 12 left out". Empty when no sample finished.
std::string PlausibilityText(const Analysis::UncertaintyResult& result);

} // namespace modUncertainty
