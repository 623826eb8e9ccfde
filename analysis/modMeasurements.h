// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a plant really removes against what the model computes: the fit of a chemical's
// biodegradation (and of its measured sludge Kd) to a plant's sampling campaigns, and the
// comparison of the model with measured removals of many chemicals and plants.
//
// Fit. For each sample the factor F on the chemical's five half-lives (its entered ones, or the
// Ready Test's made explicit), at their biodegradation temperature, is found such that the total
// removal computed at the sample's temperature equals the measured removal. The removal falls as
// F rises, so F is bracketed in log F from MinFactor to MaxFactor and halved to FactorTolerance
// relative. A "no degradation" half-life (1E+11 h) keeps its value. When the sample gives the
// chemical on the wasted solids and the chemical is of type 1, the measured Kd is fitted around
// it: for each Kd, F is fitted to the removal, and Kd is bracketed in log Kd until the chemical
// sorbed to the wasted VSS (modAssessment::Figures::SludgeSolids_mgkgVSS) matches too.
//
// Pooled values: the geometric mean of F (and Kd) over the fitted samples, with its 95 %
// interval exp(mean(ln F) +- t(0.975, n - 1) sd(ln F) / sqrt(n)); the root-mean-square of the
// removal residuals over the fitted samples when the pooled values are used for every one.
//
// Validation summary: n, the mean and root-mean-square of predicted - measured removal
// (percentage points), the shares within +-10 and +-20 pp, the shares of effluents whose
// predicted / measured ratio lies within a factor 2 and 3, and Spearman's rho of predicted
// against measured removal.

#include "analysis/AnalysisRecords.h"
#include "model/Result.h"
#include "model/SimulationRecords.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace modMeasurements {

inline constexpr double MinFactor = 1e-6;
inline constexpr double MaxFactor = 1e6;
inline constexpr double FactorTolerance = 1e-6; // relative, for F and for Kd
// The Kd searched for a measurement of the solids, L/kg VSS (the entry rule's top).
inline constexpr double MinKd = 1e-3;
inline constexpr double MaxKd = 1e9;
// A half-life at or above this is "no degradation".
inline constexpr float NoDegradation_h = 1E+11f;
// The agreement asked of a removal given beside the concentrations it comes from, pp.
inline constexpr double RemovalAgreement_pp = 0.5;
// A chemical's own line of the validation summary needs this many rows.
inline constexpr std::size_t RowsForChemicalSummary = 3;

// One measured sample: the removal (%, from the concentrations when they are given), the
// concentrations, the chemical on the wasted solids and the mixed liquor's temperature.
struct Sample {
    std::string label;
    double removal_pct = 0;
    std::optional<double> influent_gm3, effluent_gm3;
    std::optional<double> sludge_mgkgVSS;
    std::optional<double> temperature_C;
};

// The chemical's five half-lives made explicit: a chemical that uses a Ready Test result gets
// the half-lives of its row.
ChemicalRecord WithExplicitHalfLives(const ChemicalRecord& chemical);

// The chemical with its half-lives times factor ("no degradation" kept) and, when given, its
// measured Kd.
ChemicalRecord Scaled(const ChemicalRecord& chemical, double factor,
                      std::optional<double> kd = std::nullopt);

// What one computation of a sample gives.
struct Computed {
    double removal_pct = 0;
    double effluent_gm3 = 0;    // at the sample's influent (1 g/m3 when it gives none)
    double sludgeSolids = 0;    // mg/kg VSS on the wasted solids
    bool sludgeDefined = false; // false when the plant wastes no VSS
    double temperature_C = 0;   // the mixed liquor's, as the computation took it
};

// Computes the prepared chemical in the prepared plant at the sample's temperature (the plant's
// own when the sample gives none) and influent.
Result<Computed> Compute(const ChemicalRecord& chemical, const PlantRecord& plant,
                         const Sample& sample);

struct SampleFit {
    std::string label;
    double measured_pct = 0;
    bool fitted = false;
    double fitted_pct = 0; // the computed removal at the fitted values
    double factor = 0;     // F
    double aerationHalfLife_h = 0;
    std::optional<double> kd; // L/kg VSS, when fitted
    double temperature_C = 0;
    std::string note; // why it was not fitted, or what else to know
};

// A pooled value and its 95 % interval (none with one sample).
struct Pooled {
    double value = 0;
    std::optional<double> low, high;
    std::size_t samples = 0;
};

struct FitResult {
    std::vector<SampleFit> samples;
    bool pooled = false; // at least one sample was fitted
    Pooled factor;
    std::optional<Pooled> kd;
    double aerationHalfLife_h = 0; // the pooled F times the aeration half-life
    double rms_pp = 0;             // of the removal residuals at the pooled values
    std::string note;              // of the pooled row
    bool cancelled = false;
};

// Fits the prepared chemical to the samples in the prepared plant. control, when given, is told
// the samples done and may cancel the fit between samples.
FitResult Fit(const ChemicalRecord& chemical, const PlantRecord& plant,
              const std::vector<Sample>& samples, const Analysis::RunControl* control = nullptr);

// The chemical with the pooled half-lives (and Kd) of a fit in place of its own, its Ready Test
// made explicit.
ChemicalRecord FittedChemical(const ChemicalRecord& chemical, const FitResult& fit);

// The source text of fitted values: "fitted to 3 samples at Plant A (source 1; source 2),
// Fendra 1.2.0, 2027-01-04" (the distinct sources of the fitted samples, in their order).
std::string FittedSource(std::size_t samples, const std::string& plant,
                         const std::vector<std::string>& sources, const std::string& version,
                         const std::string& date);

// The stored chemical to add for a fit: the stored row with the pooled half-lives (and Kd) and
// their source texts, under name.
ChemicalRecord StoredFit(const ChemicalRecord& stored, const FitResult& fit,
                         const std::string& name, const std::string& source);

// The 97.5th percentile of Student's t with df degrees of freedom (df >= 1).
double StudentT975(int df);

// The geometric mean of positive values with its 95 % interval (none for one value).
Pooled GeometricMean(std::span<const double> values);

struct Summary {
    std::size_t n = 0;
    double meanDifference_pp = 0;
    double rmsDifference_pp = 0;
    double within10 = 0, within20 = 0;           // shares, 0..1
    std::size_t effluents = 0;                   // rows with an effluent ratio
    double withinFactor2 = 0, withinFactor3 = 0; // shares of those, 0..1
    double spearman = 0;                         // NaN when either series does not vary
};

// The summary of predicted against measured removals (%) and the effluent ratios of the rows
// that give them.
Summary Summarise(std::span<const double> predicted, std::span<const double> measured,
                  std::span<const double> effluentRatios);

// One row of a validation: what it is computed with and what it measured.
struct ValidationInput {
    const ChemicalRecord* chemical = nullptr; // prepared
    const PlantRecord* plant = nullptr;       // prepared
    std::string chemicalName;
    Sample sample;
};

// What the model predicts for a row.
struct Prediction {
    bool computed = false;
    std::string problem; // why not, when not computed
    double predicted_pct = 0;
    double difference_pp = 0;                          // predicted - measured
    std::optional<double> effluent_gm3, effluentRatio; // when the row gives its effluent
};

struct Validation {
    std::vector<Prediction> predictions; // one per row
    Summary overall;                     // of the computed rows
    // Each chemical with RowsForChemicalSummary computed rows or more, in the order of its
    // first row.
    std::vector<std::pair<std::string, Summary>> perChemical;
    bool cancelled = false;
};

Validation Validate(const std::vector<ValidationInput>& rows,
                    const Analysis::RunControl* control = nullptr);

// The summary as printed and in the report, one line each ("n = 24", "mean difference ...").
std::vector<std::string> SummaryLines(const Summary& summary);

// The fit as CSV (the columns of FitColumns), a row per sample, then the row "pooled".
inline constexpr const char* FitColumns =
    "sample,measured_removal_pct,fitted_removal_pct,half_life_factor,half_life_factor_low,"
    "half_life_factor_high,aeration_half_life_h,sludge_kd_l_kg,temperature_c,note";
std::string FitCsv(const FitResult& fit);

// The validation as CSV: the file's own header and cells, then the columns of
// PredictionColumns.
inline constexpr const char* PredictionColumns =
    "predicted_removal_pct,difference_pp,predicted_effluent_g_m3,effluent_ratio";
std::string ValidationCsv(const std::vector<std::string>& header,
                          const std::vector<std::vector<std::string>>& cells,
                          const Validation& validation);

} // namespace modMeasurements
