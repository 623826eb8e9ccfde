// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modUncertainty.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modParallel.h"
#include "analysis/modSampling.h"
#include "analysis/modSpreads.h"
#include "analysis/modStatistics.h"
#include "model/InputFields.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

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
    const bool absoluteSd = modSpreads::AbsoluteSd(in.field);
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

// What each tank's VSS balance works out in a drawn plant (modSpreads::BalancedBy): the solids
// out over the solids in of the stored plant, which every drawn plant keeps.
struct SolidsBalance {
    struct Tank {
        modSpreads::BalancedSolids by = modSpreads::BalancedSolids::None;
        bool fractionFollows = false; // the biosolids fraction follows the outflow VSS
        double ratio = 0;
    };
    std::array<Tank, TankSlots> tanks{};
};

bool recyclesInto(const PlantRecord& p, int t)
{
    return t >= 1 && t < p.NumberOfTanks && InputFields::on(p.Tanks[std::size_t(t)].UseRecycle);
}

// The water flows of a plant as the computation makes them; false when they cannot be made.
bool waterFlows(const PlantRecord& plant, PlantRecord& flows)
{
    flows = plant;
    modFendraCalcs::Calc calc;
    modFendraCalcs::ComputeWaterFlows(calc, flows);
    return calc.ok();
}

// The VSS that tank t receives: its inflow from the tank before (or the influent) and the sludge
// returned from the tank after.
double solidsIn(const PlantRecord& p, const PlantRecord& flows, int t)
{
    const double conc = t == 0 ? p.InfluentVSSConc : p.Tanks[std::size_t(t - 1)].OutflowVSSConc;
    double in = double(flows.Tanks[std::size_t(t)].InflowWaterFlow) * conc;
    if (recyclesInto(p, t + 1))
        in += double(flows.Tanks[std::size_t(t + 1)].RecycleWaterFlow) *
              p.Tanks[std::size_t(t + 1)].SludgeConc;
    return in;
}

// The water that leaves tank t with its sludge (recycled and wasted).
double sludgeWater(const PlantRecord& p, const PlantRecord& flows, int t)
{
    const TankRecord& k = flows.Tanks[std::size_t(t)];
    return (recyclesInto(p, t) ? double(k.RecycleWaterFlow) : 0.0) +
           (InputFields::on(p.Tanks[std::size_t(t)].UseRemove) ? double(k.RemoveWaterFlow) : 0.0);
}

// The balance of the stored plant: which solids of each tank it works out (none where a spreads
// line draws them) and the ratio of the tank's solids out to its solids in.
SolidsBalance solidsBalance(const PlantRecord& plant, const std::vector<SpreadOverride>& overrides)
{
    SolidsBalance b;
    PlantRecord flows;
    if (!waterFlows(plant, flows))
        return b;
    // A spreads line that draws one of them takes it out of the balance; "fixed" leaves it to
    // the balance, as the default does (a saved table names every input).
    const auto named = [&overrides](const modSpreads::InputField& f) {
        return std::any_of(overrides.begin(), overrides.end(), [&f](const SpreadOverride& o) {
            return o.field == f.name && o.spread.distribution != Distribution::Fixed;
        });
    };
    const int n = std::min<int>(plant.NumberOfTanks, TankSlots);
    for (int t = 0; t < n; ++t) {
        SolidsBalance::Tank& tank = b.tanks[std::size_t(t)];
        const TankRecord& k = plant.Tanks[std::size_t(t)];
        const double in = solidsIn(plant, flows, t);
        const double out = double(flows.Tanks[std::size_t(t)].OutflowWaterFlow) * k.OutflowVSSConc +
                           sludgeWater(plant, flows, t) * k.SludgeConc;
        if (!(in > 0) || !(out > 0))
            continue;
        tank.ratio = out / in;
        tank.by = modSpreads::BalancedBy(plant, t);
        for (const modSpreads::InputField& f : modSpreads::AllFields()) {
            if (f.owner != InputFields::Owner::Tank || f.tank != t ||
                !modSpreads::IsBalanced(f, plant))
                continue;
            const bool fraction = f.field->tank == &TankRecord::BiosolidsFraction;
            if (named(f) && !fraction)
                tank.by = modSpreads::BalancedSolids::None;
            else if (fraction)
                tank.fractionFollows = !named(f);
        }
    }
    return b;
}

// Works out the solids of a drawn plant that the balance determines, tank by tank: the outflow
// VSS in line order (each from the tank before), then the sludge from the last tank back (each
// receives the sludge of the tank after). A value that would not be positive stays as drawn: the
// plausibility check then names that plant.
void balanceSolids(PlantRecord& p, const SolidsBalance& b)
{
    PlantRecord flows;
    if (!waterFlows(p, flows))
        return;
    const int n = std::min<int>(p.NumberOfTanks, TankSlots);
    for (int t = 0; t < n; ++t) {
        const SolidsBalance::Tank& tank = b.tanks[std::size_t(t)];
        TankRecord& k = p.Tanks[std::size_t(t)];
        const double water = flows.Tanks[std::size_t(t)].OutflowWaterFlow;
        if (tank.by != modSpreads::BalancedSolids::OutflowVSSConc || !(water > 0))
            continue;
        const auto conc = static_cast<float>(tank.ratio * solidsIn(p, flows, t) / water);
        if (!(conc > 0) || !std::isfinite(conc))
            continue;
        if (tank.fractionFollows && k.OutflowVSSConc > 0) {
            const auto fraction =
                static_cast<float>(double(k.BiosolidsFraction) * conc / k.OutflowVSSConc);
            if (fraction > 0 && fraction < 1)
                k.BiosolidsFraction = fraction;
        }
        k.OutflowVSSConc = conc;
    }
    for (int t = n - 1; t >= 0; --t) {
        const SolidsBalance::Tank& tank = b.tanks[std::size_t(t)];
        TankRecord& k = p.Tanks[std::size_t(t)];
        const double water = sludgeWater(p, flows, t);
        if (tank.by != modSpreads::BalancedSolids::SludgeConc || !(water > 0))
            continue;
        const double outflow =
            double(flows.Tanks[std::size_t(t)].OutflowWaterFlow) * k.OutflowVSSConc;
        const auto conc =
            static_cast<float>((tank.ratio * solidsIn(p, flows, t) - outflow) / water);
        if (conc > 0 && std::isfinite(conc))
            k.SludgeConc = conc;
    }
}

// The samples computed at a time when the samples file is written while the run goes: their text
// is handed on before the next slice is drawn.
constexpr std::size_t StreamSlice = std::size_t{1} << 16;

// Ranks 1..n of values, written over the values themselves; tied values share the mean of their
// ranks. Single precision holds the ranks of up to 2^24 values exactly (halves up to 2^23).
void rankInPlace(std::vector<float>& values)
{
    const std::size_t n = values.size();
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(),
              [&values](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
    for (std::size_t i = 0; i < n;) {
        const float value = values[order[i]];
        std::size_t j = i + 1;
        while (j < n && values[order[j]] == value)
            ++j;
        const double shared = (double(i) + double(j - 1)) / 2 + 1; // mean of ranks i+1 .. j
        for (std::size_t k = i; k < j; ++k)
            values[order[k]] = static_cast<float>(shared);
        i = j;
    }
}

// Pearson correlation of two rank series of n values (ranks 1..n, mean (n + 1) / 2); y(i) gives
// the i-th rank of the second.
template <typename Ranks> double rankCorrelation(const std::vector<float>& x, const Ranks& y)
{
    const double mean = (double(x.size()) + 1) / 2;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - mean, dy = y(i) - mean;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (sxx == 0 || syy == 0)
        return std::nan("");
    return sxy / std::sqrt(sxx * syy);
}

// The statistics of the finished samples, in single precision as the samples are, one column at
// a time, so that a run of millions of samples holds little beyond its samples.
// When the results need not be kept, their ranks replace them, sample by sample.
// False when control.cancel stopped it; what it wrote is then not to be shown.
bool summarise(UncertaintyResult& out, std::size_t samples, bool sensitivity, bool keepResults,
               const RunControl& control)
{
    const std::size_t inputs = out.inputNames.size();
    // The samples summarised: the finished ones, without the implausible ones when the run keeps
    // only plausible plants; every sample (no list held) unless some are left out.
    const auto kept = [&out](std::size_t s) {
        return out.sampleFinished[s] && !(out.plausibleOnly && out.sampleImplausible[s]);
    };
    std::vector<std::uint32_t> failedOut;
    std::size_t n = 0, finished = 0;
    for (std::size_t s = 0; s < samples; ++s) {
        n += kept(s) ? 1 : 0;
        finished += out.sampleFinished[s] ? 1 : 0;
    }
    if (n < samples) {
        failedOut.reserve(n);
        for (std::size_t s = 0; s < samples; ++s)
            if (kept(s))
                failedOut.push_back(static_cast<std::uint32_t>(s));
    }
    const auto sampleOf = [&failedOut](std::size_t i) -> std::size_t {
        return failedOut.empty() ? i : failedOut[i];
    };
    RunControl quiet;
    quiet.threads = control.threads;
    quiet.fewerThreads = control.fewerThreads;
    // Sorting and ranking millions of samples takes a while: a cancel stops it between columns.
    const auto stopped = [&control] {
        return control.cancel && control.cancel->load(std::memory_order_relaxed);
    };

    // The results: summary, then (for the correlations) their ranks.
    const bool ranked = sensitivity && n >= 2;
    std::vector<std::vector<float>> resultRanks(ranked && keepResults ? ResultCount : 0);
    for (std::size_t r = 0; r < ResultCount; ++r) {
        if (stopped())
            return false;
        std::vector<float> column(n);
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            column[i] = out.sampleResults[sampleOf(i)][r];
            sum += column[i];
        }
        ResultSummary& s = out.summary[r];
        s.deterministic = out.deterministic[r];
        s.failed = samples - finished;
        s.leftOut = finished - n;
        s.mean = n > 0 ? sum / double(n) : std::nan("");
        double squares = 0;
        for (float v : column)
            squares += (double(v) - s.mean) * (double(v) - s.mean);
        s.sd = n >= 2 ? std::sqrt(squares / double(n - 1)) : std::nan("");
        std::sort(column.begin(), column.end());
        const auto percentile = [&column](double p) {
            if (column.empty())
                return std::nan("");
            const double position = p / 100 * double(column.size() - 1);
            const auto below = static_cast<std::size_t>(std::floor(position));
            if (below + 1 >= column.size())
                return double(column.back());
            const double fraction = position - double(below);
            return double(column[below]) +
                   fraction * (double(column[below + 1]) - double(column[below]));
        };
        s.p5 = percentile(5);
        s.p25 = percentile(25);
        s.p50 = percentile(50);
        s.p75 = percentile(75);
        s.p95 = percentile(95);
        if (ranked) {
            for (std::size_t i = 0; i < n; ++i)
                column[i] = out.sampleResults[sampleOf(i)][r];
            rankInPlace(column);
            if (keepResults)
                resultRanks[r] = std::move(column);
            else
                for (std::size_t i = 0; i < n; ++i)
                    out.sampleResults[sampleOf(i)][r] = column[i];
        }
    }
    if (ranked && !keepResults)
        out.sampleResultsRanked = true;

    out.sensitivity.clear();
    if (!sensitivity)
        return !stopped();
    // Each input's ranks against every result's; one input column at a time on each thread.
    std::vector<double> rho(inputs * ResultCount, std::nan(""));
    if (n >= 2) {
        // Each thread ranks a column of its own (a value and an index per sample): no more
        // threads than keep those columns within about 32 MB together, so that the memory of a
        // run does not grow with the cores of the machine.
        constexpr std::size_t ColumnsMemory = std::size_t{32} << 20;
        RunControl ranking = quiet;
        ranking.threads =
            std::min(modParallel::ThreadCount(quiet.threads, inputs),
                     static_cast<unsigned>(std::max<std::size_t>(1, ColumnsMemory / (8 * n))));
        modParallel::ForEachRange(inputs, ranking, [&](std::size_t begin, std::size_t end) {
            for (std::size_t j = begin; j < end && !stopped(); ++j) {
                std::vector<float> column(n);
                for (std::size_t i = 0; i < n; ++i)
                    column[i] = out.sampleInputs[sampleOf(i) * inputs + j];
                rankInPlace(column);
                for (std::size_t r = 0; r < ResultCount; ++r)
                    rho[j * ResultCount + r] =
                        keepResults ? rankCorrelation(
                                          column, [&](std::size_t i) { return resultRanks[r][i]; })
                                    : rankCorrelation(column, [&](std::size_t i) {
                                          return out.sampleResults[sampleOf(i)][r];
                                      });
            }
        });
    }
    if (stopped())
        return false;
    for (int r = 0; r < ResultCount; ++r) {
        const std::size_t first = out.sensitivity.size();
        for (std::size_t j = 0; j < inputs; ++j)
            out.sensitivity.push_back(
                {static_cast<int>(j), r, rho[j * ResultCount + static_cast<std::size_t>(r)]});
        // Largest correlation first; those that cannot be worked out last; ties by input order.
        std::stable_sort(out.sensitivity.begin() + static_cast<std::ptrdiff_t>(first),
                         out.sensitivity.end(), [](const Sensitivity& a, const Sensitivity& b) {
                             const double x = std::isnan(a.spearman) ? -1 : std::fabs(a.spearman);
                             const double y = std::isnan(b.spearman) ? -1 : std::fabs(b.spearman);
                             return x > y;
                         });
    }
    return true;
}

} // namespace

std::string PlausibilityText(const UncertaintyResult& result)
{
    const std::size_t samples = result.sampleFinished.size();
    const std::size_t finished = samples - std::min(samples, result.summary[0].failed);
    if (finished == 0)
        return {};
    const double share = 100.0 * double(result.implausibleSamples) / double(finished);
    std::string text = std::to_string(result.implausibleSamples) + " of the " +
                       std::to_string(finished) + " finished samples (" +
                       modPlausibility::Short(share) + " %) draw a plant that fails a " +
                       "plausibility check";
    if (result.plausibleOnly)
        text += "; keep only plausible plants: " +
                std::to_string(finished - result.summary[0].leftOut) + " kept, " +
                std::to_string(result.summary[0].leftOut) + " left out";
    return text;
}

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
                                  {&out.failure, &out.warnings}))
        return out;

    const std::vector<modSpreads::VariedInput> varied =
        modSpreads::VariedInputs(chemical, plant, input.overrides);
    const std::size_t inputs = varied.size();
    const std::size_t samples = input.samples;
    for (const modSpreads::VariedInput& v : varied) {
        out.inputNames.push_back(v.field.name);
        out.deterministicInputs.push_back(v.stored);
        out.inputSpreads.push_back(v.spread);
        out.inputGroups.push_back(v.group);
    }

    const std::vector<SharedFactor> factors = sharedFactors(varied);
    const SolidsBalance balance = solidsBalance(plant, input.overrides);
    // Latin hypercube strata of each input and each factor (after the inputs).
    std::vector<std::vector<std::uint32_t>> strata;
    if (input.latinHypercube) {
        strata.resize(inputs + factors.size());
        RunControl quiet;
        quiet.threads = control.threads;
        quiet.fewerThreads = control.fewerThreads;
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

    // Every sample's inputs are kept when the result keeps them or the correlations need them;
    // otherwise only the slice being written.
    const bool keepInputs = input.keepSampleInputs || input.sensitivity;
    const bool streaming = bool(input.samplesSink);
    const std::size_t slice = streaming ? StreamSlice : std::max<std::size_t>(samples, 1);
    std::vector<float> sliceInputs;
    if (keepInputs)
        out.sampleInputs.assign(samples * inputs, 0);
    else
        sliceInputs.assign(std::min(slice, samples) * inputs, 0);
    out.sampleResults.assign(samples, ResultValues{});
    out.sampleFinished.assign(samples, 0);
    out.plausibleOnly = input.plausibleOnly;
    out.sampleImplausible.assign(samples, 0);
    std::vector<char>& sampleImplausible = out.sampleImplausible;
    if (streaming && !input.samplesSink(modAnalysisCsv::SamplesHeader(out.inputNames))) {
        out.sinkFailed = out.cancelled = true;
        return out;
    }

    RunControl sliceControl = control;
    for (std::size_t start = 0; start < samples; start += slice) {
        const std::size_t count = std::min(slice, samples - start);
        float* const base =
            keepInputs ? out.sampleInputs.data() + start * inputs : sliceInputs.data();
        if (control.progress)
            sliceControl.progress = [&control, start, samples](std::size_t done, std::size_t) {
                control.progress(start + done, samples);
            };
        const bool complete =
            modParallel::ForEachRange(count, sliceControl, [&](std::size_t begin, std::size_t end) {
                ChemicalRecord c;
                PlantRecord p;
                for (std::size_t k = begin; k < end; ++k) {
                    const std::size_t s = start + k;
                    c = chemical;
                    p = plant;
                    float* values = base + k * inputs;
                    for (std::size_t g = 0; g < factors.size(); ++g)
                        if (!factors[g].members.empty())
                            drawFactor(factors[g], varied, input.seed, s, g, strataOf(inputs + g),
                                       samples, values);
                    for (std::size_t j = 0; j < inputs; ++j) {
                        if (varied[j].group == modSpreads::NoGroup)
                            values[j] =
                                drawInput(varied[j], input.seed, s, j, strataOf(j), samples);
                        modSpreads::SetValue(varied[j].field, c, p, values[j]);
                    }
                    balanceSolids(p, balance);
                    bool implausible = false;
                    out.sampleFinished[s] =
                        modBatch::ComputeResults(c, p, input.inflowConc_gm3, out.sampleResults[s],
                                                 {.implausible = &implausible});
                    sampleImplausible[s] = implausible ? 1 : 0;
                }
            });
        if (!complete) {
            out.cancelled = true;
            return out;
        }
        if (streaming) {
            // The slice's rows, formatted on the run's threads, handed on in order.
            const unsigned parts = modParallel::ThreadCount(control.threads, count);
            std::vector<std::string> texts(parts);
            RunControl quiet;
            quiet.threads = control.threads;
            quiet.fewerThreads = control.fewerThreads;
            modParallel::ForEachRange(parts, quiet, [&](std::size_t first, std::size_t last) {
                for (std::size_t part = first; part < last; ++part) {
                    const std::size_t from = count * part / parts, to = count * (part + 1) / parts;
                    std::string& text = texts[part];
                    text.reserve((to - from) * (16 + 14 * (inputs + ResultCount)));
                    for (std::size_t k = from; k < to; ++k)
                        modAnalysisCsv::AppendSampleRow(text, start + k, base + k * inputs, inputs,
                                                        out.sampleResults[start + k],
                                                        out.sampleFinished[start + k] != 0);
                }
            });
            for (const std::string& text : texts)
                if (!input.samplesSink(text)) {
                    out.sinkFailed = out.cancelled = true;
                    return out;
                }
        }
    }
    for (std::size_t s = 0; s < samples; ++s)
        out.implausibleSamples += out.sampleFinished[s] && sampleImplausible[s] ? 1 : 0;
    if (!summarise(out, samples, input.sensitivity, input.keepSampleResults, control)) {
        out.cancelled = true;
        return out;
    }
    if (!input.keepSampleInputs)
        std::vector<float>().swap(out.sampleInputs);
    out.finished = true;
    return out;
}

} // namespace modUncertainty
