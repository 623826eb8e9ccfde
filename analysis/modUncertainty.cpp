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
                                  &out.failure))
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

    std::vector<std::vector<std::uint32_t>> strata;
    if (input.latinHypercube) {
        strata.resize(inputs);
        RunControl quiet;
        quiet.threads = control.threads;
        modParallel::ForEachRange(inputs, quiet, [&](std::size_t begin, std::size_t end) {
            for (std::size_t j = begin; j < end; ++j)
                strata[j] = modSampling::StrataOrder(input.seed, j, samples);
        });
    }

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
                for (std::size_t j = 0; j < inputs; ++j) {
                    const float v = drawInput(varied[j], input.seed, s, j,
                                              strata.empty() ? nullptr : &strata[j], samples);
                    out.sampleInputs[s * inputs + j] = v;
                    modSpreads::FieldOf(varied[j].field, c, p) = v;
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
