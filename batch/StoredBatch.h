// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch over the model database: every chosen chemical in every chosen plant, in bounded
// memory whatever the size of the table. The chemicals are read in one pass in table order, a
// block at a time; each block is checked and prepared, computed and formatted on the run's
// threads while the next block is read, and handed over in table order as it finishes. What is
// handed over never depends on the number of threads. The command line's batch, the Screening
// window and the scripting module run the same routine.

#include "analysis/AnalysisRecords.h"
#include "store/ModelDatabase.h"

#include <QStringList>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace StoredBatch {

struct Request {
    // The chosen rows by name, each taken once in table order; none takes every stored row. A
    // chemical not stored (FirstMissingChemical finds one) fails its pairs with the sentence that
    // says so, after the stored ones; so does a plant, in its place.
    QStringList chemicals;
    QStringList plants;
    float inflowConc_gm3 = 1;
    float dilution = float(modAssessment::DefaultDilution);
    // Applied to every prepared plant before the run (the command line's temperature and pH).
    std::function<void(PlantRecord&)> adjustPlant;
    // Whether each block carries its rows of the batch file (text); a window that keeps the pairs
    // needs none.
    bool rows = true;
};

// A finished block: chemicals firstChemical on of the run, each with its pairs (chemical by
// chemical, for each the plants in order), and their rows of the batch file when asked for.
struct Block {
    std::size_t firstChemical = 0;
    std::vector<Analysis::BatchChemical> chemicals;
    std::vector<Analysis::PairResult> pairs;
    std::string rows;
};

struct Outcome {
    QResult<> status; // a failure of the database to give the rows; the run stopped there
    std::vector<Analysis::BatchPlant> plants; // the plants of the run, prepared, in table order
    std::size_t chemicals = 0;                // chemicals handed over
    std::size_t pairs = 0;                    // pairs handed over
    std::size_t failures = 0;                 // of those, pairs not computed
    std::size_t warned = 0;                   // of those, pairs with plausibility warnings
    bool cancelled = false;                   // control.cancel stopped the run between blocks
    bool sinkStopped = false;                 // the sink returned false
};

// The first name of the list that no stored chemical (plant) has, or an empty name when every
// one is stored; names are looked up one by one, so a short list stays cheap on a large table.
QResult<QString> FirstMissingChemical(ModelDatabase& db, const QStringList& names);
QResult<QString> FirstMissingPlant(ModelDatabase& db, const QStringList& names);

// The chosen chemicals of a request: how many rows the run takes (for its progress).
QResult<std::size_t> CountChemicals(ModelDatabase& db, const Request& request);

// Runs the batch. plants receives the run's prepared plants before the first block (for a caller
// that writes rows itself), sink every block in table order on the calling thread; false from
// sink stops the run. control.progress is called on the calling thread with the pairs handed
// over; control.cancel stops the run between blocks.
Outcome Run(ModelDatabase& db, const Request& request, const Analysis::RunControl& control,
            const std::function<bool(Block& block)>& sink);

// The batch file of a run: its header line, then every block's rows, handed to write in order
// (false from write stops the run).
Outcome WriteFile(ModelDatabase& db, const Request& request, const Analysis::RunControl& control,
                  const std::function<bool(std::string_view text)>& write);

} // namespace StoredBatch
