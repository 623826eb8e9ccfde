// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Batch runs: every chemical of a list in every plant of a list, each pair computed on its own
// copies of the records, spread over threads.

#include "analysis/AnalysisRecords.h"

#include <string>
#include <vector>

namespace modBatch {

// What a computation collects beyond the six results; each is filled only when given.
struct Extras {
    std::string* failure = nullptr;               // the model's sentence when it fails
    std::vector<std::string>* warnings = nullptr; // the plausibility warnings of the plant
    Analysis::FigureValues* figures = nullptr;    // the assessment figures at dilution
    double dilution = modAssessment::DefaultDilution;
    bool* implausible = nullptr; // whether the computed plant fails a check of its own
};

// Computes one chemical in one plant (both as prepared for the computation) on copies of the
// records and collects the six results. On failure values (and figures) are zero and failure
// receives the model's sentence.
bool ComputeResults(const ChemicalRecord& chemical, const PlantRecord& plant, float inflowConc_gm3,
                    Analysis::ResultValues& values, const Extras& extras = {});

// The six results of a computed simulation.
Analysis::ResultValues CollectResults(const PlantRecord& plant, const MassBalanceTotals& totals);

// The assessment figures of a computed simulation as singles, the sludge figure NaN when the
// plant wastes no VSS.
Analysis::FigureValues CollectFigures(const PlantRecord& plant, const MassBalanceTotals& totals,
                                      double dilution);

// One pair of a batch: the chemical's problem (or else the plant's) as its failure when either
// has one, else the computation of the two records with its figures at dilution and its
// plausibility warnings. The records' names are not read.
void ComputePair(const std::string& chemicalProblem, const ChemicalRecord& chemical,
                 const std::string& plantProblem, const PlantRecord& plant, float inflowConc_gm3,
                 float dilution, Analysis::PairResult& r);

// Every pair of the input: chemicals in their order, for each the plants in their order. A pair
// whose chemical or plant carries a problem fails with that sentence (the chemical's first); one
// failing pair never stops the others.
Analysis::BatchResult RunBatch(const Analysis::BatchInput& input,
                               const Analysis::RunControl& control = {});

} // namespace modBatch
