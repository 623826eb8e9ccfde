// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modMeasurements.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modStatistics.h"
#include "model/InputFields.h"
#include "model/modAssessment.h"
#include "model/modConditions.h"
#include "model/modFendraCalcs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace modMeasurements {

namespace {

std::string percent(double value)
{
    // One decimal, as a removal is read off a table.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", value);
    return text;
}

std::string shortNumber(double value)
{
    // Four significant digits are enough for a sentence: 0.001 stays "0.001" and 123456 becomes
    // "1.235e+05".
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The removal at a factor and Kd, or nothing when the computation fails.
struct Probe {
    // The probe only refers to its three records, so they must outlive it; Fit builds a new one
    // for each sample.
    const ChemicalRecord& chemical;
    const PlantRecord& plant;
    const Sample& sample;

    std::optional<Computed> at(double factor, std::optional<double> kd) const
    {
        // Every call is a full simulation that scales the original chemical anew, so the factors
        // of successive calls do not build up.
        Result<Computed> computed = Compute(Scaled(chemical, factor, kd), plant, sample);
        if (!computed.ok())
            return std::nullopt;
        return *computed;
    }
};

// The removal with every half-life "no degradation".
std::optional<Computed> withoutBiodegradation(const Probe& probe, std::optional<double> kd)
{
    // Scaled with factor 1 only sets the Kd and replaces a ready test by explicit half-lives. That
    // has to come before the fill, since a ready test still switched on would be a second source
    // of half-lives.
    ChemicalRecord none = Scaled(probe.chemical, 1, kd);
    none.HalfLife_h.fill(NoDegradation_h);
    Result<Computed> computed = Compute(none, probe.plant, probe.sample);
    if (!computed.ok())
        return std::nullopt;
    return *computed;
}

// Finds the largest x in [low, high] (logarithms) where rising(x) still holds, to tolerance; the
// caller has checked rising(low) and not rising(high).
template <typename Test> double bisect(double low, double high, Test rising)
{
    // A width of log1p(e) between logarithms is a ratio of 1 + e between the values, so the
    // tolerance is relative and means the same for small and large factors. The Kd search uses it
    // too.
    const double tolerance = std::log1p(FactorTolerance);
    while (high - low > tolerance) {
        // The middle of two logarithms is the geometric mean: between 0.01 and 100 the search
        // first tries 1, not 50.
        const double middle = 0.5 * (low + high);
        if (rising(middle))
            low = middle;
        else
            high = middle;
    }
    // The value returned lies within half the tolerance of the crossing but was not itself tested,
    // so callers compute once more at it.
    return 0.5 * (low + high);
}

// The fit of F to the removal at one Kd (the chemical's own when none).
struct FactorFit {
    bool fitted = false;
    double factor = 0;
    Computed computed;
    // When not fitted: whether the measured removal lies above what the plant can give (rather
    // than below), and the sentence.
    bool above = false;
    std::string note;
};

// The fit rests on removal falling as half-lives grow: MinFactor gives the most removal the fit
// can reach and MaxFactor the least. The measured removal is first checked against both ends, and
// only a value between them is searched for.
FactorFit fitFactor(const Probe& probe, double measured, std::optional<double> kd)
{
    FactorFit fit;
    const std::optional<Computed> fastest = probe.at(MinFactor, kd);
    const std::optional<Computed> slowest = probe.at(MaxFactor, kd);
    // This run is not an end of the search. It tells a removal that needs extremely slow
    // degradation from one that no half-life can explain.
    const std::optional<Computed> none = withoutBiodegradation(probe, kd);
    if (!fastest || !slowest || !none) {
        fit.note = "the computation of the sample did not finish";
        return fit;
    }
    const std::string bounds =
        "without any biodegradation the plant already removes " + percent(none->removal_pct) +
        " by volatilization and sludge, and at most " + percent(fastest->removal_pct) +
        " with half-lives " + shortNumber(MinFactor) + " times the chemical's";
    const std::string check =
        "; the measured " + percent(measured) + " cannot be fitted: check the sample";
    if (measured > fastest->removal_pct) {
        fit.above = true;
        fit.note = bounds + check;
        return fit;
    }
    // above stays false here, which tells fitWithKd that the plant removes too much at this Kd.
    // Suppose the plant removes 40 % without degradation and 42 % at MaxFactor: a measured 41 %
    // would need still longer half-lives, while 35 % lies below what volatilization and sludge
    // alone remove and asks for a check of the sample.
    if (measured < slowest->removal_pct) {
        fit.note = bounds + check;
        if (measured >= none->removal_pct)
            fit.note = bounds + "; the measured " + percent(measured) + " needs half-lives over " +
                       shortNumber(MaxFactor) + " times the chemical's and is not fitted";
        return fit;
    }
    std::optional<Computed> last;
    // The two checks above provide the bracket: at MinFactor the removal reaches the measured one,
    // and at MaxFactor it is at most equal to it.
    const double u = bisect(std::log(MinFactor), std::log(MaxFactor), [&](double x) {
        const std::optional<Computed> c = probe.at(std::exp(x), kd);
        // A computation that fails midway is taken as too slow a biodegradation.
        return c && c->removal_pct >= measured;
    });
    fit.factor = std::exp(u);
    // The removal, solids and temperature reported must belong to the factor returned, so they are
    // computed at it and not taken from the last step of the search.
    last = probe.at(fit.factor, kd);
    if (!last) {
        fit.note = "the computation of the sample did not finish";
        return fit;
    }
    fit.fitted = true;
    fit.computed = *last;
    return fit;
}

// F and Kd fitted together to the removal and the chemical on the wasted solids.
struct JointFit {
    FactorFit factorFit;
    std::optional<double> kd;
    std::string note;
};

// Two searches are nested: the outer one varies Kd, and at each Kd fitFactor finds the F that
// matches the removal. The solids are thus always compared at the measured removal, at the cost of
// many simulations for one sample.
JointFit fitWithKd(const Probe& probe, double measured, double sludge)
{
    JointFit joint;
    // Whether the solids computed at Kd (F fitted there) lie below the measured ones; a Kd at
    // which the removal cannot be fitted is too high when the measured removal lies below the
    // plant's and too low otherwise.
    const auto below = [&](double x) {
        // The search variable is the logarithm of Kd, so it is turned back before the fit.
        const FactorFit f = fitFactor(probe, measured, std::exp(x));
        if (!f.fitted)
            return f.above;
        // Undefined solids count as too low. Where the plant wastes no sludge, raising Kd does not
        // change that, so the test still holds at MaxKd and the fallback below is taken.
        return !f.computed.sludgeDefined || f.computed.sludgeSolids < sludge;
    };
    const double low = std::log(MinKd), high = std::log(MaxKd);
    // The bisection needs solids below the measured ones at MinKd and not below them at MaxKd.
    // Without that bracket, F is still fitted with the chemical's own Kd, and the note says why Kd
    // is missing.
    if (!below(low) || below(high)) {
        joint.factorFit = fitFactor(probe, measured, std::nullopt);
        joint.note = "the measured " + shortNumber(sludge) +
                     " mg/kg VSS on the solids lies outside what a Kd from " + shortNumber(MinKd) +
                     " to " + shortNumber(MaxKd) +
                     " L/kg gives with the measured removal: Kd is not fitted";
        return joint;
    }
    const double kd = std::exp(bisect(low, high, below));
    // F is fitted again at the final Kd, because the bisection did not try that value itself. If
    // this last fit fails, kd stays empty and the note of factorFit gives the reason.
    joint.factorFit = fitFactor(probe, measured, kd);
    if (joint.factorFit.fitted)
        joint.kd = kd;
    return joint;
}

bool fitsKd(const ChemicalRecord& chemical, const Sample& sample)
{
    // The optional is tested for being present, not for its value, so a measured 0 mg/kg also
    // leads to the joint fit.
    return sample.sludge_mgkgVSS && ChemicalTypeOf(chemical.Type) == ChemicalType::Properties;
}

} // namespace

ChemicalRecord WithExplicitHalfLives(const ChemicalRecord& chemical)
{
    ChemicalRecord c = chemical;
    // A second call changes nothing, since the flag is then off. Fit and Scaled can therefore both
    // call this on the same chemical.
    if (InputFields::on(c.UseReadyTest)) {
        // The row must be read before ReadyTestValue is reset to -1 two lines below.
        c.HalfLife_h = modFendraCalcs::ReadyTestRow(c.ReadyTestValue);
        c.UseReadyTest = VbFalse;
        c.ReadyTestValue = -1;
    }
    return c;
}

ChemicalRecord Scaled(const ChemicalRecord& chemical, double factor, std::optional<double> kd)
{
    ChemicalRecord c = WithExplicitHalfLives(chemical);
    // Half-lives at or above NoDegradation_h are a marker and not a duration, so they are not
    // scaled; a factor of 0.5 turns 10 h into 5 h but must not turn "no degradation" into a slow
    // one.
    for (float& h : c.HalfLife_h) {
        if (h < NoDegradation_h)
            h = static_cast<float>(double(h) * factor);
    }
    if (kd)
        c.SludgeKd_Lkg = static_cast<float>(*kd);
    return c;
}

Result<Computed> Compute(const ChemicalRecord& chemical, const PlantRecord& plant,
                         const Sample& sample)
{
    ChemicalRecord chem = chemical;
    PlantRecord p = plant;
    // The temperature measured with the sample replaces the plant's, on the copy only.
    if (sample.temperature_C)
        p.WaterTemperature_C = static_cast<float>(*sample.temperature_C);
    MassBalanceTotals totals;
    // Without a measured influent the simulation runs at 1 g/m3, and the effluent and solids
    // concentrations returned belong to that inflow.
    totals.InflowChemConc_gm3 = static_cast<float>(sample.influent_gm3.value_or(1.0));
    TypeArray readyTest{};
    if (Result<> done = modFendraCalcs::ComputeSimulation(chem, p, totals, readyTest); !done.ok())
        return Failure{done.message()};
    Computed c;
    // The removal from the effluent load, which keeps its precision near 100 %.
    c.removal_pct = totals.Influent_gh > 0
                        ? 100.0 * (1.0 - double(totals.Effluent_gh) / double(totals.Influent_gh))
                        : double(p.TotalLosses_pct);
    const modAssessment::Figures figures = modAssessment::Compute(p, totals);
    c.effluent_gm3 = figures.Effluent_gm3;
    c.sludgeSolids = figures.SludgeSolids_mgkgVSS;
    c.sludgeDefined = figures.SludgeDefined;
    c.temperature_C = modConditions::TakenFor(chem, p).waterTemperature_C;
    return c;
}

// Each sample is fitted on its own, the factors and Kd values found are pooled as geometric means,
// and the pooled values are then tried on the fitted samples for the residual. A sample that
// cannot be fitted keeps a row with its note but does not enter the pooling.
FitResult Fit(const ChemicalRecord& chemical, const PlantRecord& plant,
              const std::vector<Sample>& samples, const Analysis::RunControl* control)
{
    FitResult result;
    // A ready test is turned into half-lives first, so that there is an aeration half-life to
    // report and scale.
    const ChemicalRecord chem = WithExplicitHalfLives(chemical);
    const double aeration = chem.HalfLife_h[TankAeration];
    std::vector<double> factors, kds;
    std::size_t done = 0;
    for (const Sample& sample : samples) {
        // Cancelling is checked between samples only. The rows finished so far are returned,
        // pooled is not set, and the pooled values must not be used.
        if (control && control->cancel && control->cancel->load()) {
            result.cancelled = true;
            return result;
        }
        SampleFit row;
        row.label = sample.label;
        row.measured_pct = sample.removal_pct;
        const Probe probe{chem, plant, sample};
        // This run with the unchanged chemical gives a temperature even to a row that is not
        // fitted; a successful fit replaces it below.
        if (const std::optional<Computed> plain = probe.at(1, std::nullopt))
            row.temperature_C = plain->temperature_C;
        if (sample.removal_pct < 0) {
            row.note = "a negative removal cannot be fitted";
        } else {
            JointFit joint;
            if (fitsKd(chem, sample))
                joint = fitWithKd(probe, sample.removal_pct, *sample.sludge_mgkgVSS);
            else
                joint.factorFit = fitFactor(probe, sample.removal_pct, std::nullopt);
            const FactorFit& f = joint.factorFit;
            // A fitted row can still carry a note, namely that Kd was left out; for a row not
            // fitted the note is the reason.
            row.note = f.fitted ? joint.note : f.note;
            if (f.fitted) {
                row.fitted = true;
                row.fitted_pct = f.computed.removal_pct;
                row.factor = f.factor;
                row.aerationHalfLife_h =
                    aeration < NoDegradation_h ? aeration * f.factor : aeration;
                row.kd = joint.kd;
                row.temperature_C = f.computed.temperature_C;
                // kds receives a value only where Kd was fitted as well, so the pooled Kd can rest
                // on fewer samples than the pooled factor.
                factors.push_back(f.factor);
                if (joint.kd)
                    kds.push_back(*joint.kd);
            }
        }
        result.samples.push_back(std::move(row));
        ++done;
        if (control && control->progress)
            control->progress(done, samples.size());
    }
    if (factors.empty()) {
        result.note = "no sample could be fitted";
        return result;
    }
    result.pooled = true;
    result.factor = GeometricMean(factors);
    if (!kds.empty())
        result.kd = GeometricMean(kds);
    result.aerationHalfLife_h =
        aeration < NoDegradation_h ? aeration * result.factor.value : aeration;
    // This also covers several samples of which only one could be fitted: a single factor has no
    // spread from which to compute an interval.
    if (samples.size() == 1 || factors.size() == 1)
        result.note = "one sample: no interval";

    // The residuals of the fitted samples when the pooled values replace their own.
    double squares = 0;
    std::size_t counted = 0;
    // A pooled Kd is applied to each fitted sample, including those without measured solids; when
    // there is none, the chemical keeps its own.
    const std::optional<double> pooledKd =
        result.kd ? std::optional<double>(result.kd->value) : std::nullopt;
    // The same index serves both lists, because the loop above adds one row for each sample
    // whether it was fitted or not.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!result.samples[i].fitted)
            continue;
        const Probe probe{chem, plant, samples[i]};
        const std::optional<Computed> c = probe.at(result.factor.value, pooledKd);
        if (!c)
            continue;
        const double residual = c->removal_pct - samples[i].removal_pct;
        squares += residual * residual;
        ++counted;
    }
    // Residuals of 3 and -4 percentage points give sqrt(25 / 2) = 3.54. Samples whose run fails at
    // the pooled values are in neither the sum nor the count.
    result.rms_pp = counted > 0 ? std::sqrt(squares / double(counted)) : 0;
    return result;
}

ChemicalRecord FittedChemical(const ChemicalRecord& chemical, const FitResult& fit)
{
    // The fit must be pooled, since otherwise factor holds no fitted value. The chemical given
    // must be the one that was fitted, because the factor is relative to its half-lives.
    return Scaled(chemical, fit.factor.value,
                  fit.kd ? std::optional<double>(fit.kd->value) : std::nullopt);
}

std::string FittedSource(std::size_t samples, const std::string& plant,
                         const std::vector<std::string>& sources, const std::string& version,
                         const std::string& date)
{
    // Empty sources are skipped and repeats dropped in order of first appearance: "A", "", "B",
    // "A" become " (A; B)".
    std::vector<std::string> distinct;
    for (const std::string& s : sources) {
        if (!s.empty() && std::find(distinct.begin(), distinct.end(), s) == distinct.end())
            distinct.push_back(s);
    }
    std::string text = "fitted to " + std::to_string(samples) +
                       (samples == 1 ? " sample at " : " samples at ") + plant;
    if (!distinct.empty()) {
        text += " (";
        for (std::size_t i = 0; i < distinct.size(); ++i)
            text += (i > 0 ? "; " : "") + distinct[i];
        text += ")";
    }
    return text + ", Fendra " + version + ", " + date;
}

ChemicalRecord StoredFit(const ChemicalRecord& stored, const FitResult& fit,
                         const std::string& name, const std::string& source)
{
    ChemicalRecord c = FittedChemical(stored, fit);
    c.Name = name;
    c.SourceHalfLife = source;
    // The fitted chemical has explicit half-lives and no ready test any more, so a source for the
    // ready test would describe nothing. The source of Kd changes only when Kd was fitted.
    c.SourceReadyTest.clear();
    if (fit.kd)
        c.SourceSludgeKd = source;
    return c;
}

namespace {

// The continued fraction of the regularised incomplete beta function (modified Lentz).
double betaFraction(double a, double b, double x)
{
    // Lentz's method divides by c and d, so a value that comes out as practically zero is replaced
    // by this tiny one to keep the recurrence going.
    constexpr double tiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    if (std::fabs(d) < tiny)
        d = tiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= 300; ++m) {
        const double m2 = 2.0 * m;
        // Each pass applies two terms of the fraction, first the even one here and then the odd
        // one from the second aa.
        double aa = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + aa * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1 + aa / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + aa * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1 + aa / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        // The loop ends once the odd term changes the product by less than 1e-15 of itself; 300
        // passes are the limit if that is not reached.
        if (std::fabs(step - 1) < 1e-15)
            break;
    }
    return h;
}

double incompleteBeta(double a, double b, double x)
{
    // The ends are answered directly, because the logarithms below would be infinite at 0 and 1.
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // The factor is built from logarithms of the gamma function, since gamma itself overflows a
    // double for arguments above about 171.
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // The fraction converges quickly only for x below this limit. Above it the symmetry I_x(a, b)
    // = 1 - I_(1-x)(b, a) is used, which brings the argument back to the quick side.
    if (x < (a + 1) / (a + b + 2))
        return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

// P(T <= t) for Student's t with df degrees of freedom, t >= 0.
double studentCdf(double t, double df)
{
    // At t = 0, x is 1 and the result 0.5; as t grows, x goes to 0 and the result to 1. For
    // negative t the formula would give the upper half again, hence the condition t >= 0.
    const double x = df / (df + t * t);
    return 1 - 0.5 * incompleteBeta(df / 2, 0.5, x);
}

} // namespace

double StudentT975(int df)
{
    // The upper end is doubled until it encloses the quantile: for df = 1, whose value is about
    // 12.71, it goes 1, 2, 4, 8, 16. df must be at least 1, which GeometricMean ensures by asking
    // only when it has two values or more.
    double low = 0, high = 1;
    while (studentCdf(high, df) < 0.975)
        high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = 0.5 * (low + high);
        if (studentCdf(middle, df) < 0.975)
            low = middle;
        else
            high = middle;
    }
    return 0.5 * (low + high);
}

Pooled GeometricMean(std::span<const double> values)
{
    Pooled pooled;
    pooled.samples = values.size();
    if (values.empty())
        return pooled;
    std::vector<double> logs;
    logs.reserve(values.size());
    // The values must be greater than 0, or the logarithm is not finite and spoils the mean. Fit's
    // factors and Kd values meet this, being results of exp.
    for (double v : values)
        logs.push_back(std::log(v));
    const double mean = modStatistics::Mean(logs);
    pooled.value = std::exp(mean);
    // The interval is symmetric in logarithms and so uneven around the value: with a mean of 2 and
    // a lower end of 1, the upper end is 4. A single value leaves the degrees of freedom at 0 and
    // gets no interval.
    if (logs.size() >= 2) {
        const double half = StudentT975(int(logs.size()) - 1) *
                            modStatistics::StandardDeviation(logs) / std::sqrt(double(logs.size()));
        pooled.low = std::exp(mean - half);
        pooled.high = std::exp(mean + half);
    }
    return pooled;
}

Summary Summarise(std::span<const double> predicted, std::span<const double> measured,
                  std::span<const double> effluentRatios)
{
    Summary s;
    // The two series are matched by index, so only their common length is used.
    s.n = std::min(predicted.size(), measured.size());
    if (s.n > 0) {
        double sum = 0, squares = 0;
        std::size_t in10 = 0, in20 = 0;
        for (std::size_t i = 0; i < s.n; ++i) {
            const double d = predicted[i] - measured[i];
            sum += d;
            squares += d * d;
            // The limits are inclusive: a prediction of 80 against a measured 90 counts within 10
            // and within 20.
            in10 += std::fabs(d) <= 10 ? 1 : 0;
            in20 += std::fabs(d) <= 20 ? 1 : 0;
        }
        s.meanDifference_pp = sum / double(s.n);
        s.rmsDifference_pp = std::sqrt(squares / double(s.n));
        s.within10 = double(in10) / double(s.n);
        s.within20 = double(in20) / double(s.n);
        s.spearman = modStatistics::Spearman(predicted.first(s.n), measured.first(s.n));
    } else {
        s.spearman = std::numeric_limits<double>::quiet_NaN();
    }
    std::size_t f2 = 0, f3 = 0;
    for (double r : effluentRatios) {
        // A measured effluent of 0 makes the ratio infinite or NaN; such rows are left out of the
        // effluent count as well, so they do not lower the shares.
        if (!std::isfinite(r))
            continue;
        ++s.effluents;
        // The factor holds in both directions: a ratio of 0.4 lies outside a factor 2 (0.5 to 2)
        // but within a factor 3 (0.333 to 3).
        f2 += r >= 0.5 && r <= 2 ? 1 : 0;
        f3 += r >= 1.0 / 3 && r <= 3 ? 1 : 0;
    }
    if (s.effluents > 0) {
        s.withinFactor2 = double(f2) / double(s.effluents);
        s.withinFactor3 = double(f3) / double(s.effluents);
    }
    return s;
}

Validation Validate(const std::vector<ValidationInput>& rows, const Analysis::RunControl* control)
{
    Validation v;
    v.predictions.reserve(rows.size());
    std::vector<double> predicted, measured, ratios;
    // order and series run in parallel: series[i] belongs to the chemical named order[i], in order
    // of first computed row.
    std::vector<std::string> order;
    struct Series {
        std::vector<double> predicted, measured, ratios;
    };
    std::vector<Series> series;
    std::size_t done = 0;
    for (const ValidationInput& row : rows) {
        // A cancelled validation returns only the predictions made so far, without any summary.
        if (control && control->cancel && control->cancel->load()) {
            v.cancelled = true;
            return v;
        }
        Prediction p;
        // Both pointers of the row are followed unchecked, so the caller must have resolved the
        // chemical and the plant.
        const Result<Computed> c = Compute(*row.chemical, *row.plant, row.sample);
        if (!c.ok()) {
            // A row that fails enters no statistics but still gets its prediction entry, which
            // keeps the predictions in step with the input rows as ValidationCsv needs.
            p.problem = c.message();
        } else {
            p.computed = true;
            p.predicted_pct = c->removal_pct;
            p.difference_pp = c->removal_pct - row.sample.removal_pct;
            if (row.sample.effluent_gm3) {
                p.effluent_gm3 = c->effluent_gm3;
                p.effluentRatio = c->effluent_gm3 / *row.sample.effluent_gm3;
            }
            auto at = std::find(order.begin(), order.end(), row.chemicalName);
            if (at == order.end()) {
                order.push_back(row.chemicalName);
                series.emplace_back();
                // push_back may have moved the elements, so the iterator has to be taken anew
                // before it is used as an index.
                at = order.end() - 1;
            }
            Series& own = series[std::size_t(at - order.begin())];
            own.predicted.push_back(p.predicted_pct);
            own.measured.push_back(row.sample.removal_pct);
            if (p.effluentRatio)
                own.ratios.push_back(*p.effluentRatio);
            predicted.push_back(p.predicted_pct);
            measured.push_back(row.sample.removal_pct);
            if (p.effluentRatio)
                ratios.push_back(*p.effluentRatio);
        }
        v.predictions.push_back(std::move(p));
        ++done;
        if (control && control->progress)
            control->progress(done, rows.size());
    }
    v.overall = Summarise(predicted, measured, ratios);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Chemicals with too few computed rows get no summary of their own but still count in the
        // overall one.
        if (series[i].predicted.size() >= RowsForChemicalSummary)
            v.perChemical.emplace_back(
                order[i], Summarise(series[i].predicted, series[i].measured, series[i].ratios));
    }
    return v;
}

std::vector<std::string> SummaryLines(const Summary& s)
{
    char line[160];
    std::vector<std::string> lines;
    const auto share = [](double v) { return 100.0 * v; };
    std::snprintf(line, sizeof line, "rows computed: %zu", s.n);
    lines.push_back(line);
    // Without computed rows the differences and shares mean nothing, so the first line stands
    // alone.
    if (s.n == 0)
        return lines;
    std::snprintf(line, sizeof line,
                  "difference (predicted - measured): mean %.1f pp, root-mean-square %.1f pp",
                  s.meanDifference_pp, s.rmsDifference_pp);
    lines.push_back(line);
    std::snprintf(line, sizeof line, "within 10 pp: %.0f %%, within 20 pp: %.0f %%",
                  share(s.within10), share(s.within20));
    lines.push_back(line);
    if (s.effluents > 0)
        std::snprintf(line, sizeof line,
                      "effluents within a factor 2: %.0f %%, within a factor 3: %.0f %% (of %zu)",
                      share(s.withinFactor2), share(s.withinFactor3), s.effluents);
    else
        std::snprintf(line, sizeof line, "effluents: none measured");
    lines.push_back(line);
    if (std::isnan(s.spearman))
        std::snprintf(line, sizeof line,
                      "Spearman's rho: cannot be computed (a series does not vary)");
    else
        std::snprintf(line, sizeof line, "Spearman's rho: %.2f", s.spearman);
    lines.push_back(line);
    return lines;
}

namespace {

// A cell of the measurements file as it came: a number (a negative removal) is no formula.
void appendOwnCell(std::string& out, const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    // The whole cell must be a number: "-5.2" is kept as it is, while in "-5.2+A1" the reading
    // stops early and the cell is treated as text. from_chars takes no leading plus sign, so "+5"
    // is treated as text too.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (!text.empty() && error == std::errc() && stop == end)
        modAnalysisCsv::AppendCell(out, text);
    else
        modAnalysisCsv::AppendTextCell(out, text);
}

void appendOptional(std::string& out, std::optional<double> value)
{
    // The comma is written even without a value, so that the later cells stay in their columns;
    // callers must not write one before the call.
    out += ',';
    if (value)
        modAnalysisCsv::AppendNumber(out, *value);
}

} // namespace

std::string FitCsv(const FitResult& fit)
{
    std::string out = FitColumns;
    out += '\n';
    for (const SampleFit& s : fit.samples) {
        modAnalysisCsv::AppendTextCell(out, s.label);
        out += ',';
        modAnalysisCsv::AppendNumber(out, s.measured_pct);
        if (s.fitted) {
            appendOptional(out, s.fitted_pct);
            appendOptional(out, s.factor);
            // These are the empty cells for the two ends of the interval, which only the pooled
            // row has.
            out += ",,";
            appendOptional(out, s.aerationHalfLife_h);
            appendOptional(out, s.kd);
        } else {
            // Six empty cells stand for the fitted removal, factor, interval ends, half-life and
            // Kd, so the temperature falls in the same column as in a fitted row.
            out += ",,,,,,";
        }
        appendOptional(out, s.temperature_C);
        out += ',';
        modAnalysisCsv::AppendTextCell(out, s.note);
        out += '\n';
    }
    // The pooled row has neither a measured nor a fitted removal; the second comma opens the empty
    // fitted cell.
    out += "pooled,,";
    if (fit.pooled) {
        out += ',';
        modAnalysisCsv::AppendNumber(out, fit.factor.value);
        appendOptional(out, fit.factor.low);
        appendOptional(out, fit.factor.high);
        appendOptional(out, fit.aerationHalfLife_h);
        appendOptional(out, fit.kd ? std::optional<double>(fit.kd->value) : std::nullopt);
        out += ','; // the pooled values stand for every sample's temperature
    } else {
        out += ",,,,,,";
    }
    out += ',';
    std::string note = fit.note;
    // The residual is added to an existing note, as in "one sample: no interval; root-mean-square
    // of the removal residuals 0.00 pp".
    if (fit.pooled) {
        char rms[96];
        std::snprintf(rms, sizeof rms, "root-mean-square of the removal residuals %.2f pp",
                      fit.rms_pp);
        note = note.empty() ? std::string(rms) : note + "; " + rms;
    }
    modAnalysisCsv::AppendTextCell(out, note);
    out += '\n';
    return out;
}

std::string ValidationCsv(const std::vector<std::string>& header,
                          const std::vector<std::vector<std::string>>& cells,
                          const Validation& validation)
{
    std::string out;
    for (const std::string& h : header) {
        modAnalysisCsv::AppendTextCell(out, h);
        out += ',';
    }
    out += PredictionColumns;
    out += '\n';
    for (std::size_t r = 0; r < cells.size(); ++r) {
        for (const std::string& c : cells[r]) {
            appendOwnCell(out, c);
            out += ',';
        }
        // Rows and predictions are matched by index. After a cancelled run there are fewer
        // predictions than rows, and the remaining rows are written with empty cells.
        if (r < validation.predictions.size() && validation.predictions[r].computed) {
            const Prediction& p = validation.predictions[r];
            modAnalysisCsv::AppendNumber(out, p.predicted_pct);
            appendOptional(out, p.difference_pp);
            appendOptional(out, p.effluent_gm3);
            appendOptional(out, p.effluentRatio);
        } else {
            // The input cells already end in a comma, so three more make the four empty prediction
            // cells.
            out += ",,,";
        }
        out += '\n';
    }
    return out;
}

} // namespace modMeasurements
