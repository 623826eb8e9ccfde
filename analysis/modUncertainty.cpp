// SPDX-License-Identifier: GPL-3.0-or-later
#include "modUncertainty.h"

#include "modBatch.h"
#include "modFendraCalcs.h"
#include "modParallel.h"
#include "modSampling.h"
#include "modSpreads.h"
#include "modStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace modUncertainty {

using namespace Analysis;

namespace {

// Draws again, from the next values of the same stream, a value that as a single fails the
// entry rule (at the very ends of the allowed range); the last resort is the stored value.
constexpr std::uint32_t RedrawAttempts = 64;

float drawInput(const modSpreads::VariedInput& in, std::uint64_t seed, std::size_t sample,
                std::size_t input, const std::vector<std::uint32_t>* strata, std::size_t samples)
{
    double low = 0, high = 0;
    modSpreads::RuleInterval(in.field.rule, low, high);
    const bool absoluteSd = in.field.rule == modSpreads::EntryRule::LogKow;
    for (std::uint32_t attempt = 0; attempt < RedrawAttempts; ++attempt) {
        double u = modSampling::UnitDraw(seed, sample, input, attempt);
        if (strata != nullptr)
            u = (double((*strata)[sample]) + u) / double(samples);
        const double v =
            modSampling::SpreadQuantile(in.spread, in.stored, absoluteSd, u, low, high);
        if (modSpreads::PassesEntryRule(in.field.rule, v))
            return static_cast<float>(v);
    }
    return in.stored;
}

// The streams of the shared factors lie beyond those of the inputs.
constexpr std::uint64_t FactorStream = std::uint64_t{1} << 32;

// A group of inputs drawn with one factor: its spread (around 1) and the range of factors that
// keeps every member within its entry rule.
struct SharedFactor {
    Spread spread;
    std::vector<std::size_t> members;
    double low = 0, high = std::numeric_limits<double>::infinity();
};

std::vector<SharedFactor> sharedFactors(const std::vector<modSpreads::VariedInput>& varied)
{
    std::vector<SharedFactor> factors(modSpreads::GroupCount);
    for (std::size_t j = 0; j < varied.size(); ++j) {
        const modSpreads::VariedInput& in = varied[j];
        if (in.group == modSpreads::NoGroup)
            continue;
        SharedFactor& f = factors[static_cast<std::size_t>(in.group)];
        f.spread = in.spread;
        f.members.push_back(j);
        double low = 0, high = 0;
        modSpreads::RuleInterval(in.field.rule, low, high);
        if (in.stored > 0) {
            f.low = std::max(f.low, low / double(in.stored));
            f.high = std::min(f.high, high / double(in.stored));
        }
    }
    return factors;
}

// Draws one sample's factor of a group and puts its members' values in values (by input); a
// factor that leaves a member outside its entry rule as a single is drawn again, the last resort
// is factor 1 (the stored values).
void drawFactor(const SharedFactor& f, const std::vector<modSpreads::VariedInput>& varied,
                std::uint64_t seed, std::size_t sample, std::size_t group,
                const std::vector<std::uint32_t>* strata, std::size_t samples, float* values)
{
    for (std::uint32_t attempt = 0; attempt < RedrawAttempts; ++attempt) {
        double u = modSampling::UnitDraw(seed, sample, FactorStream + group, attempt);
        if (strata != nullptr)
            u = (double((*strata)[sample]) + u) / double(samples);
        const double factor = modSampling::SpreadQuantile(f.spread, 1.0, false, u, f.low, f.high);
        bool passes = true;
        for (const std::size_t j : f.members) {
            values[j] = static_cast<float>(double(varied[j].stored) * factor);
            passes = passes && modSpreads::PassesEntryRule(varied[j].field.rule, values[j]);
        }
        if (passes)
            return;
    }
    for (const std::size_t j : f.members)
        values[j] = varied[j].stored;
}

void summarise(UncertaintyResult& out, std::size_t samples, const RunControl& control)
{
    const std::size_t inputs = out.inputNames.size();
    std::vector<std::size_t> finished;
    finished.reserve(samples);
    for (std::size_t s = 0; s < samples; ++s)
        if (out.sampleFinished[s])
            finished.push_back(s);
    const std::size_t n = finished.size();

    // Columns over the finished samples: results first, then the inputs. Each column's ranks
    // are worked out on the run's threads.
    const std::size_t columns = ResultCount + inputs;
    std::vector<std::vector<double>> values(columns), ranks(columns);
    RunControl quiet;
    quiet.threads = control.threads;
    modParallel::ForEachRange(columns, quiet, [&](std::size_t begin, std::size_t end) {
        for (std::size_t col = begin; col < end; ++col) {
            std::vector<double>& v = values[col];
            v.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t s = finished[i];
                v[i] = col < ResultCount ? double(out.sampleResults[s][col])
                                         : double(out.sampleInputs[s * inputs + col - ResultCount]);
            }
            ranks[col] = modStatistics::Ranks(v);
            if (col < ResultCount)
                std::sort(v.begin(), v.end());
        }
    });

    for (std::size_t r = 0; r < ResultCount; ++r) {
        ResultSummary& s = out.summary[r];
        s.deterministic = out.deterministic[r];
        s.failed = samples - n;
        const std::vector<double>& sorted = values[r];
        s.mean = modStatistics::Mean(sorted);
        s.sd = n >= 2 ? modStatistics::StandardDeviation(sorted) : std::nan("");
        s.p5 = modStatistics::Percentile(sorted, 5);
        s.p25 = modStatistics::Percentile(sorted, 25);
        s.p50 = modStatistics::Percentile(sorted, 50);
        s.p75 = modStatistics::Percentile(sorted, 75);
        s.p95 = modStatistics::Percentile(sorted, 95);
    }

    out.sensitivity.clear();
    for (int r = 0; r < ResultCount; ++r) {
        const std::size_t first = out.sensitivity.size();
        for (std::size_t j = 0; j < inputs; ++j) {
            const double rho = n >= 2
                                   ? modStatistics::Correlation(ranks[ResultCount + j],
                                                                ranks[static_cast<std::size_t>(r)])
                                   : std::nan("");
            out.sensitivity.push_back({static_cast<int>(j), r, rho});
        }
        // Largest correlation first; those that cannot be worked out last; ties by input order.
        std::stable_sort(out.sensitivity.begin() + static_cast<std::ptrdiff_t>(first),
                         out.sensitivity.end(), [](const Sensitivity& a, const Sensitivity& b) {
                             const double x = std::isnan(a.spearman) ? -1 : std::fabs(a.spearman);
                             const double y = std::isnan(b.spearman) ? -1 : std::fabs(b.spearman);
                             return x > y;
                         });
    }
}

} // namespace

void SamplingBase(ChemicalRecord& chemical, PlantRecord& plant)
{
    if (chemical.UseReadyTest == VbTrue) {
        chemical.HalfLife_h = modFendraCalcs::ReadyTestRow(chemical.ReadyTestValue);
        chemical.UseReadyTest = VbFalse;
    }
    chemical.Name.clear();
    plant.Name.clear();
}

UncertaintyResult RunUncertainty(const UncertaintyInput& input, const RunControl& control)
{
    UncertaintyResult out;
    ChemicalRecord chemical = input.chemical;
    PlantRecord plant = input.plant;
    SamplingBase(chemical, plant);

    if (!modBatch::ComputeResults(chemical, plant, input.inflowConc_gm3, out.deterministic,
                                  &out.failure, &out.warnings))
        return out;

    const std::vector<modSpreads::VariedInput> varied =
        modSpreads::VariedInputs(chemical, plant, input.overrides);
    const std::size_t inputs = varied.size();
    const std::size_t samples = input.samples;
    for (const modSpreads::VariedInput& v : varied) {
        out.inputNames.push_back(v.field.name);
        out.deterministicInputs.push_back(v.stored);
        out.inputSpreads.push_back(v.spread);
    }

    const std::vector<SharedFactor> factors = sharedFactors(varied);
    // Latin hypercube strata of each input and each factor (after the inputs).
    std::vector<std::vector<std::uint32_t>> strata;
    if (input.latinHypercube) {
        strata.resize(inputs + factors.size());
        RunControl quiet;
        quiet.threads = control.threads;
        modParallel::ForEachRange(strata.size(), quiet, [&](std::size_t begin, std::size_t end) {
            for (std::size_t j = begin; j < end; ++j) {
                const bool member = j < inputs && varied[j].group != modSpreads::NoGroup;
                const bool unused = j >= inputs && factors[j - inputs].members.empty();
                if (!member && !unused)
                    strata[j] = modSampling::StrataOrder(
                        input.seed, j < inputs ? j : FactorStream + (j - inputs), samples);
            }
        });
    }
    const auto strataOf = [&strata](std::size_t k) {
        return strata.empty() ? nullptr : &strata[k];
    };

    out.sampleInputs.assign(samples * inputs, 0);
    out.sampleResults.assign(samples, ResultValues{});
    out.sampleFinished.assign(samples, 0);
    const bool complete =
        modParallel::ForEachRange(samples, control, [&](std::size_t begin, std::size_t end) {
            ChemicalRecord c;
            PlantRecord p;
            for (std::size_t s = begin; s < end; ++s) {
                c = chemical;
                p = plant;
                float* values = out.sampleInputs.data() + s * inputs;
                for (std::size_t g = 0; g < factors.size(); ++g)
                    if (!factors[g].members.empty())
                        drawFactor(factors[g], varied, input.seed, s, g, strataOf(inputs + g),
                                   samples, values);
                for (std::size_t j = 0; j < inputs; ++j) {
                    if (varied[j].group == modSpreads::NoGroup)
                        values[j] =
                            drawInput(varied[j], input.seed, s, j, strataOf(j), samples);
                    modSpreads::FieldOf(varied[j].field, c, p) = values[j];
                }
                out.sampleFinished[s] =
                    modBatch::ComputeResults(c, p, input.inflowConc_gm3, out.sampleResults[s]);
            }
        });
    if (!complete) {
        out.cancelled = true;
        return out;
    }
    summarise(out, samples, control);
    out.finished = true;
    return out;
}

} // namespace modUncertainty
