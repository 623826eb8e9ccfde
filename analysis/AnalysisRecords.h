// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plain records of the analyses over the fate model: what a batch or an uncertainty run is given,
// how the caller follows and stops it, and what it returns. No behaviour; every record is filled
// by the analysis modules and read by the command line and the windows.

#include "model/SimulationRecords.h"
#include "model/modAssessment.h"
#include "model/modSimulationInputs.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Analysis {

// The most samples one uncertainty run takes (its samples are held in memory), and the number a
// run takes when none is given.
inline constexpr std::size_t MaxSamples = 10'000'000;
inline constexpr std::size_t DefaultSamples = 10'000;
// The inputs a tornado chart shows, the strongest first, on screen, on paper and in the report
// of the command line alike: as many as a printed chart names in full.
inline constexpr int TornadoInputs = 8;

// The six results an analysis reports for one computation, in this order.
enum ResultIndex : int {
    ResultBiodegradation = 0, // % of the influent, sum over the tanks
    ResultVolatilization,     // % of the influent, sum over the tanks
    ResultSludgeRemoval,      // % of the influent, sum over the tanks
    ResultEffluent,           // % of the influent
    ResultTotalRemoved,       // % of the influent
    ResultEffluentLoad        // g/h
};
inline constexpr int ResultCount = 6;
// The results' names in files (column names of a batch file, row names of a summary).
inline constexpr std::array<const char*, ResultCount> ResultNames = {
    "biodegradation_pct", "volatilization_pct", "sludge_removal_pct",
    "effluent_pct",       "total_removed_pct",  "effluent_g_h"};

// The results' captions and units in windows and on printed pages.
inline constexpr std::array<const char*, ResultCount> ResultCaptions = {
    "Biodegradation", "Volatilization", "Sludge Removal", "Effluent", "Total Removed", "Effluent"};
inline constexpr std::array<const char*, ResultCount> ResultUnits = {"%", "%", "%",
                                                                     "%", "%", "g/h"};

using ResultValues = std::array<float, ResultCount>;

// The assessment figures a batch reports for one computation beside the six results, in this
// order: the effluent concentration, the concentration on the sludge solids, the concentration
// in the wasted sludge (solids and liquor) and the predicted concentration in the receiving
// water after the run's dilution.
enum FigureIndex : int {
    FigureEffluent_ugL = 0,     // µg/L
    FigureSludgeSolids_mgkgVSS, // sorbed to the wasted VSS, mg/kg VSS; NaN when none is wasted
    FigureSludge_mgkgVSS,       // mg per kg of VSS wasted; NaN when the plant wastes no VSS
    FigureReceiving_ugL         // µg/L
};
inline constexpr int FigureCount = 4;
// The figures' names in files (column names of a batch file).
inline constexpr std::array<const char*, FigureCount> FigureNames = {
    "effluent_ug_l", "sludge_solids_mg_kg_vss", "sludge_mg_kg_vss", "receiving_ug_l"};
using FigureValues = std::array<float, FigureCount>;

// How the caller runs long work and follows it.
struct RunControl {
    // Worker threads; 0 takes every core. Results never depend on this number.
    unsigned threads = 0;
    // Called now and then on the thread that started the run with the items done and the items in
    // all (pairs or samples); also once at the end.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Set by the caller (from any thread) to stop the run early; the run then reports Cancelled.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the thread that started the run when the system would not start as many worker
    // threads as the run asked for (a limit on memory or processes): the run goes on with those
    // started, or on that thread alone when none could be.
    std::function<void(unsigned started, unsigned wanted)> fewerThreads;
};

// A chemical or plant of a batch: the record as prepared for the computation, and the sentence
// naming the stored value that fails the entry rules (empty when it passes). Every pair with a
// failing record fails with that sentence and is not computed.
using BatchChemical = modSimulationInputs::PreparedChemical;
using BatchPlant = modSimulationInputs::PreparedPlant;

struct BatchInput {
    std::vector<BatchChemical> chemicals; // in table order
    std::vector<BatchPlant> plants;       // in table order
    float inflowConc_gm3 = 1;             // the chemical's influent concentration, g/m3
    // The dilution of the effluent in the receiving water, at least modAssessment::LeastDilution.
    float dilution = float(modAssessment::DefaultDilution);
};

// One pair of a batch. Pairs are kept chemical by chemical, and for each chemical plant by plant:
// pair index = chemical index * plants + plant index.
struct PairResult {
    bool finished = false;
    ResultValues values{};  // zero when not finished
    FigureValues figures{}; // zero when not finished
    std::string failure;    // the sentence naming why the pair was not computed
    std::string warnings;   // the plausibility warnings of a computed pair, ";" between them
};

struct BatchResult {
    std::vector<PairResult> pairs;
    std::size_t failures = 0;
    bool cancelled = false; // pairs not reached are left unfinished with an empty failure
};

// Distribution of one varied input around its stored value.
enum class Distribution {
    Fixed,     // not varied
    Normal,    // p1: standard deviation relative to the stored value (log units for logKow)
    LogNormal, // p1: geometric standard deviation, the stored value as the median
    Uniform    // p1, p2: low and high limits
};

struct Spread {
    Distribution distribution = Distribution::Fixed;
    double p1 = 0;
    double p2 = 0;
};

// One line of a spreads file: a database column name and its spread.
struct SpreadOverride {
    std::string field;
    Spread spread;
};

struct UncertaintyInput {
    ChemicalRecord chemical; // as prepared for the computation
    PlantRecord plant;       // as prepared for the computation
    float inflowConc_gm3 = 1;
    std::size_t samples = 10000;
    std::uint64_t seed = 1;
    bool latinHypercube = false;
    std::vector<SpreadOverride> overrides; // replace the default spreads of their fields
    // Whether the run works out the rank correlations of the inputs with the results.
    bool sensitivity = true;
    // "Keep only plausible plants": the statistics and the correlations leave out the finished
    // samples whose drawn plant fails a plausibility check of the plant.
    bool plausibleOnly = false;
    // Whether the result keeps every sample's drawn inputs (sampleInputs). A run that streams
    // its samples file and needs no sensitivity then holds only a slice of them at a time.
    bool keepSampleInputs = true;
    // Whether the result keeps every sample's results (sampleResults) as computed; when not, a
    // run with sensitivity puts the results' ranks in their place (sampleResultsRanked).
    bool keepSampleResults = true;
    // When set, the samples file (SamplesCsv's text) is handed over in order while the run goes,
    // its header first, a slice of samples at a time; false from it stops the run, which then
    // reports sinkFailed.
    std::function<bool(std::string_view text)> samplesSink;
};

// Summary of one result over the samples that finished.
struct ResultSummary {
    float deterministic = 0; // the result of the unvaried inputs
    double mean = 0, sd = 0, p5 = 0, p25 = 0, p50 = 0, p75 = 0, p95 = 0;
    std::size_t failed = 0; // samples whose computation did not finish
    // Finished samples left out because their drawn plant is implausible (plausibleOnly).
    std::size_t leftOut = 0;
};

// Spearman rank correlation of one varied input with one result; NaN where either does not vary
// over the finished samples.
struct Sensitivity {
    int input = 0; // index into UncertaintyResult::inputNames
    int result = 0;
    double spearman = 0;
};

struct UncertaintyResult {
    bool finished = false; // false: the unvaried inputs cannot be computed, or cancelled
    bool cancelled = false;
    bool sinkFailed = false; // the samples sink refused a slice: the run stopped there
    std::string failure;     // why the unvaried inputs cannot be computed
    ResultValues deterministic{};
    std::vector<std::string> warnings;   // the plausibility warnings of the unvaried inputs
    std::vector<std::string> inputNames; // varied inputs, by their spreads field names
    std::vector<float> deterministicInputs;
    std::vector<Spread> inputSpreads; // the spread each varied input was drawn from
    // The shared factor each varied input was drawn with (modSpreads' groups: the half-lives,
    // the mixed liquor of a tank), -1 for an input drawn alone. The members of a factor vary as
    // one: a chart gives them one bar.
    std::vector<int> inputGroups;
    // Sample by sample: the varied inputs (inputNames.size() values each; empty when the input
    // asked not to keep them) and the results.
    std::vector<float> sampleInputs;
    std::vector<ResultValues> sampleResults;
    std::vector<char> sampleFinished;
    // Finished samples whose drawn plant fails a plausibility check of the plant (a tank that
    // sends out more solids than it receives, a retention time or sludge age out of range), and
    // sample by sample whether it does (1).
    std::size_t implausibleSamples = 0;
    std::vector<char> sampleImplausible;
    // The run kept only plausible plants: the implausible samples are left out of the summary
    // and the sensitivity (which then cover the others of the finished samples).
    bool plausibleOnly = false;
    bool sampleResultsRanked = false; // sampleResults hold the ranks of the results
    std::array<ResultSummary, ResultCount> summary{};
    // By result, then by the size of the correlation, largest first.
    std::vector<Sensitivity> sensitivity;
};

} // namespace Analysis
