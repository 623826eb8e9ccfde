// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modSpreads.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modSampling.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace modSpreads {

using Analysis::Distribution;
using Analysis::Spread;

namespace {

Spread normal(double relative)
{
    return {Distribution::Normal, relative, 0};
}
Spread logNormal(double gsd)
{
    return {Distribution::LogNormal, gsd, 0};
}
Spread fixed()
{
    return {};
}

using InputFields::on;

std::optional<double> number(const std::string& text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    if (b == e)
        return std::nullopt;
    double v = 0;
    const char* first = text.data() + b;
    if (*first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, text.data() + e, v);
    if (ec != std::errc() || ptr != text.data() + e || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The default spread of an optional input: the ion inputs of an acid or a base and a given
// measured Kd vary; the conditions and the temperatures are fixed unless a spreads line varies
// them. A measured Kd that is not given is not an input (the estimate is used).
std::optional<Spread> optionalSpread(const InputField& field, const ChemicalRecord& chemical,
                                     const PlantRecord&, const InputFields::ChemicalChoice& choice)
{
    using InputFields::EntryRule;
    const InputFields::Field& f = *field.field;
    if (f.owner == InputFields::Owner::Chemical && !InputFields::AppliesTo(f, choice))
        return std::nullopt;
    switch (f.rule) {
    case EntryRule::PKa:
        return normal(0.3);
    case EntryRule::IonLogDrop:
        return normal(0.5);
    case EntryRule::SludgeKd:
        if (!InputFields::OptionalIn(chemical, f))
            return std::nullopt;
        return logNormal(2);
    default:
        return fixed();
    }
}

// How a warning words the unit of a standard deviation of a value of this rule.
const char* sdUnit(EntryRule rule)
{
    switch (rule) {
    case EntryRule::LogKow:
    case EntryRule::PKa:
    case EntryRule::IonLogDrop:
        return " log units";
    case EntryRule::PH:
        return " pH units";
    case EntryRule::BiodegradationTemperature:
    case EntryRule::WaterTemperature:
        return " \u00B0C";
    default:
        return " times the value";
    }
}

} // namespace

std::vector<InputField> AllFields()
{
    std::vector<InputField> fields;
    for (const InputField& f : InputFields::NumberInputs())
        if (f.field != &InputFields::ChemicalFields[InputFields::ChemReadyTestValue])
            fields.push_back(f);
    for (const InputField& f : InputFields::OptionalInputs())
        fields.push_back(f);
    return fields;
}

std::optional<InputField> FindField(std::string_view name)
{
    std::optional<InputField> f = InputFields::FindNumberInput(name);
    if (f && f->field == &InputFields::ChemicalFields[InputFields::ChemReadyTestValue])
        return std::nullopt; // the Ready Test result is not varied
    if (!f)
        f = InputFields::FindOptionalInput(name);
    return f;
}

BalancedSolids BalancedBy(const PlantRecord& plant, int tank)
{
    if (tank < 0 || tank >= plant.NumberOfTanks || tank >= TankSlots)
        return BalancedSolids::None;
    const auto recycles = [&plant](int t) {
        return t >= 1 && t < plant.NumberOfTanks && on(plant.Tanks[std::size_t(t)].UseRecycle);
    };
    const TankRecord& k = plant.Tanks[std::size_t(tank)];
    if (recycles(tank) || on(k.UseRemove))
        return BalancedSolids::SludgeConc;
    if (!recycles(tank + 1))
        return BalancedSolids::OutflowVSSConc;
    return BalancedSolids::None;
}

bool IsBalanced(const InputField& field, const PlantRecord& plant)
{
    if (field.owner != InputFields::Owner::Tank || field.field == nullptr)
        return false;
    const auto m = field.field->tank;
    switch (BalancedBy(plant, field.tank)) {
    case BalancedSolids::SludgeConc:
        return m == &TankRecord::SludgeConc;
    case BalancedSolids::OutflowVSSConc:
        return m == &TankRecord::OutflowVSSConc ||
               (m == &TankRecord::BiosolidsFraction &&
                on(plant.Tanks[std::size_t(field.tank)].UseAeration));
    case BalancedSolids::None:
        break;
    }
    return false;
}

std::optional<Spread> DefaultSpread(const InputField& field, const ChemicalRecord& chemical,
                                    const PlantRecord& plant)
{
    // The sampling turns a Ready Test result into the half-lives it stands for (SamplingBase):
    // the inputs varied are those of the chemical's type with half-lives.
    const InputFields::ChemicalChoice sampled{ChemicalTypeOf(chemical.Type), false,
                                              InputFields::ChoiceOf(chemical).ionised};
    if (field.field->isOptional())
        return optionalSpread(field, chemical, plant, sampled);
    switch (field.owner) {
    case InputFields::Owner::Chemical: {
        if (!InputFields::AppliesTo(*field.field, sampled))
            return std::nullopt;
        const auto m = field.field->chemical;
        if (m == &ChemicalRecord::MolarMass || m == &ChemicalRecord::DataTemperature_C)
            return fixed();
        if (m == &ChemicalRecord::logKow)
            return normal(0.3);
        return logNormal(2);
    }
    case InputFields::Owner::HalfLife:
        if (!InputFields::AppliesTo(*field.field, sampled))
            return std::nullopt;
        // "No degradation" is a statement, not a measured quantity.
        if (chemical.HalfLife_h[static_cast<std::size_t>(field.field->halfLife)] >=
            NoDegradationHalfLife)
            return std::nullopt;
        for (int t = 0; t < plant.NumberOfTanks; ++t)
            if (plant.Tanks[t].Type == field.field->halfLife)
                return logNormal(3);
        return std::nullopt;
    case InputFields::Owner::Plant: {
        const auto m = field.field->plant;
        if (m == &PlantRecord::InfluentFlow)
            return normal(0.1);
        if (m == &PlantRecord::InfluentVSSConc)
            return normal(0.2);
        return logNormal(1.5);
    }
    case InputFields::Owner::Tank:
        break;
    }
    if (field.tank >= plant.NumberOfTanks)
        return std::nullopt;
    const TankRecord& k = plant.Tanks[static_cast<std::size_t>(field.tank)];
    if (!InputFields::AppliesTo(*field.field, InputFields::OptionsSet(k)))
        return std::nullopt;
    const auto m = field.field->tank;
    if (m == &TankRecord::Area || m == &TankRecord::Depth)
        return fixed();
    if (m == &TankRecord::RecycleFlow || m == &TankRecord::RemoveFlow)
        return normal(0.1);
    // Worked out from the drawn values in each sample (modUncertainty), not drawn.
    if (IsBalanced(field, plant))
        return fixed();
    // Outflow VSS, biosolids fraction, aeration rate, and the sludge of recycling and removal.
    return normal(0.2);
}

std::vector<VariedInput> VariedInputs(const ChemicalRecord& chemical, const PlantRecord& plant,
                                      const std::vector<Analysis::SpreadOverride>& overrides,
                                      std::vector<std::string>* ignored)
{
    const std::vector<InputField> fields = AllFields();
    Spread halfLifeFactor = logNormal(3);
    for (const Analysis::SpreadOverride& o : overrides)
        if (o.field == SharedHalfLivesName)
            halfLifeFactor = o.spread;
    std::vector<VariedInput> varied;
    for (const InputField& f : fields) {
        std::optional<Spread> spread = DefaultSpread(f, chemical, plant);
        int group = NoGroup;
        if (spread && f.owner == InputFields::Owner::HalfLife) {
            group = HalfLifeGroup;
            spread = halfLifeFactor;
        } else if (spread && f.owner == InputFields::Owner::Tank &&
                   (f.field->tank == &TankRecord::BiosolidsFraction ||
                    f.field->tank == &TankRecord::OutflowVSSConc) &&
                   on(plant.Tanks[static_cast<std::size_t>(f.tank)].UseAeration)) {
            group = MixedLiquorGroup(f.tank);
        }
        for (const Analysis::SpreadOverride& o : overrides) {
            if (o.field != f.name)
                continue;
            if (spread) {
                spread = o.spread;
                group = NoGroup;
            } else if (ignored != nullptr) {
                ignored->push_back(o.field);
            }
        }
        if (!spread || spread->distribution == Distribution::Fixed)
            continue;
        varied.push_back({f, *spread, ValueOf(f, chemical, plant), group});
    }
    return varied;
}

std::vector<VariedInput> SpreadableInputs(const ChemicalRecord& chemical, const PlantRecord& plant)
{
    std::vector<VariedInput> inputs;
    for (const InputField& f : AllFields()) {
        const std::optional<Spread> spread = DefaultSpread(f, chemical, plant);
        if (!spread)
            continue;
        inputs.push_back({f, *spread, ValueOf(f, chemical, plant)});
    }
    return inputs;
}

const char* DistributionName(Distribution distribution)
{
    switch (distribution) {
    case Distribution::Normal:
        return "normal";
    case Distribution::LogNormal:
        return "lognormal";
    case Distribution::Uniform:
        return "uniform";
    case Distribution::Fixed:
        break;
    }
    return "fixed";
}

std::string SpreadsCsv(const std::vector<Analysis::SpreadOverride>& spreads)
{
    std::string out = "field,distribution,p1,p2\n";
    for (const Analysis::SpreadOverride& o : spreads) {
        modAnalysisCsv::AppendCell(out, o.field);
        out.push_back(',');
        out += DistributionName(o.spread.distribution);
        out.push_back(',');
        if (o.spread.distribution != Distribution::Fixed)
            modAnalysisCsv::AppendDouble(out, o.spread.p1);
        out.push_back(',');
        if (o.spread.distribution == Distribution::Uniform)
            modAnalysisCsv::AppendDouble(out, o.spread.p2);
        out.push_back('\n');
    }
    return out;
}

namespace {

// The overrides of a spreads file, or its first refusal.
Result<> readSpreads(std::string_view text, std::vector<Analysis::SpreadOverride>& out)
{
    // A spreadsheet saves UTF-8 text with a byte-order mark first.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<modAnalysisCsv::CsvRecord> records;
    if (const Result<> read = modAnalysisCsv::ReadCsv(text, records); !read)
        return read;
    out.clear();
    std::set<std::string> seen;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const modAnalysisCsv::CsvRecord& record = records[r];
        std::vector<std::string> cells = record.cells;
        const std::string line = "Line " + std::to_string(record.line) + ": ";
        if (cells.size() == 1 && cells[0].empty())
            continue; // an empty line
        if (r == 0 && cells == std::vector<std::string>{"field", "distribution", "p1", "p2"})
            continue;
        if (cells.size() < 2 || cells.size() > 4)
            return Failure{line + "a spread has the four fields field,distribution,p1,p2."};
        cells.resize(4);
        const std::string& name = cells[0];
        std::optional<InputField> field = FindField(name);
        if (!field && name == SharedHalfLivesName) {
            // The factor itself: a positive number around 1.
            field = InputField{};
            field->name = name;
            field->rule = EntryRule::Positive;
        }
        if (!field) {
            if (name == "ReadyTestValue")
                return Failure{line +
                               "ReadyTestValue is not varied; the half-lives derived from it are "
                               "(HalfLife_h(Primary) and the others)."};
            return Failure{line + "\"" + name + "\" is not a numeric input that can be varied."};
        }
        if (!seen.insert(name).second)
            return Failure{line + "\"" + name + "\" is given twice."};

        Analysis::SpreadOverride o;
        o.field = name;
        const std::string& kind = cells[1];
        const std::optional<double> p1 = number(cells[2]);
        const std::optional<double> p2 = number(cells[3]);
        const bool p1Empty = cells[2].find_first_not_of(' ') == std::string::npos;
        const bool p2Empty = cells[3].find_first_not_of(' ') == std::string::npos;
        if (kind == "fixed") {
            if (!p1Empty || !p2Empty)
                return Failure{line + "fixed takes no parameters."};
            o.spread = fixed();
        } else if (kind == "normal" || kind == "lognormal") {
            if (!p2Empty)
                return Failure{line + kind + " takes one parameter, p1."};
            if (!p1)
                return Failure{line + "p1 \"" + cells[2] + "\" is not a number."};
            if (kind == "normal") {
                if (*p1 < 0)
                    return Failure{line + "the relative standard deviation must not be negative."};
                o.spread = normal(*p1);
            } else {
                if (*p1 < 1)
                    return Failure{line + "the geometric standard deviation must be 1 or more."};
                o.spread = logNormal(*p1);
            }
        } else if (kind == "uniform") {
            if (!p1)
                return Failure{line + "p1 \"" + cells[2] + "\" is not a number."};
            if (!p2)
                return Failure{line + "p2 \"" + cells[3] + "\" is not a number."};
            if (*p1 > *p2)
                return Failure{line + "the low limit p1 is above the high limit p2."};
            double low = 0, high = 0;
            RuleInterval(field->rule, low, high);
            if (*p2 < low || *p1 > high ||
                (!PassesEntryRule(field->rule, *p1) && !PassesEntryRule(field->rule, *p2) &&
                 *p1 == *p2))
                return Failure{line + "the range " + cells[2] + " to " + cells[3] +
                               " lies outside the "
                               "values " +
                               name + " may take."};
            // A limit beyond the values the input may take would only be cut back to them: the
            // draws would pile up at the end instead of spreading as written.
            if (*p1 < low || *p2 > high)
                return Failure{line + "the range " + cells[2] + " to " + cells[3] +
                               " reaches beyond the values " + name + " may take (" +
                               RuleText(field->rule) + ")."};
            o.spread = {Distribution::Uniform, *p1, *p2};
        } else {
            return Failure{line + "the distribution \"" + kind +
                           "\" is not one of fixed, normal, lognormal, uniform."};
        }
        out.push_back(std::move(o));
    }
    return {};
}

} // namespace

Result<> ParseSpreads(std::string_view text, std::vector<Analysis::SpreadOverride>& out)
{
    return readSpreads(text, out);
}

std::vector<std::string> SpreadWarnings(const std::vector<VariedInput>& inputs,
                                        const std::vector<Analysis::SpreadOverride>& overrides)
{
    std::vector<std::string> warnings;
    for (const VariedInput& in : inputs) {
        const bool given = std::any_of(overrides.begin(), overrides.end(),
                                       [&](const auto& o) { return o.field == in.field.name; });
        if (!given || in.spread.distribution == Distribution::Fixed)
            continue;
        const std::string& name = in.field.name;
        if (in.spread.distribution == Distribution::Normal && in.spread.p1 > MaxSensibleRelativeSd)
            warnings.push_back(name + ": a standard deviation of " +
                               InputFields::ShortestText(in.spread.p1) + sdUnit(in.field.rule) +
                               " is above 10; most draws fall outside the values it may take "
                               "and are drawn again.");
        // Every draw lands on one value (cut to the values the field may take): the spread
        // varies nothing.
        double low = 0, high = 0;
        RuleInterval(in.field.rule, low, high);
        const bool absoluteSd = AbsoluteSd(in.field);
        const auto at = [&](double u) {
            return modSampling::SpreadQuantile(in.spread, in.stored, absoluteSd, u, low, high);
        };
        const double first = at(0.0001);
        if (first == at(0.5) && first == at(0.9999)) {
            // A value that fails the rule is drawn again and in the end replaced by the stored
            // value.
            std::string where;
            if (!PassesEntryRule(in.field.rule, first))
                where = InputFields::ShortestText(in.stored) + ", its stored value,";
            else if (first == low || first == high)
                where = InputFields::ShortestText(first) + ", the end of the values it may take,";
            else
                where = InputFields::ShortestText(first);
            warnings.push_back(name + ": the spread leaves it fixed at " + where +
                               " in every sample.");
            continue;
        }
        // Draws outside the values the field may take are drawn again: the cut moves the mean
        // and the median away from those of the spread as written.
        constexpr double unbounded = 1e300;
        const auto free = [&](double u) {
            return modSampling::SpreadQuantile(in.spread, in.stored, absoluteSd, u, -unbounded,
                                               unbounded);
        };
        constexpr int steps = 2000;
        double cutMean = 0, freeMean = 0;
        for (int k = 0; k < steps; ++k) {
            const double u = (k + 0.5) / steps;
            cutMean += at(u) / steps;
            freeMean += free(u) / steps;
        }
        const double scale = std::fabs(double(in.stored));
        const double cutMedian = at(0.5);
        if (scale > 0 && (std::fabs(cutMean - freeMean) > 0.01 * scale ||
                          std::fabs(cutMedian - free(0.5)) > 0.01 * scale))
            warnings.push_back(name + ": the values it may take cut the spread, which moves the " +
                               "drawn mean to " + InputFields::ShortestText(float(cutMean)) +
                               " and the median to " + InputFields::ShortestText(float(cutMedian)) +
                               " from the stored value " + InputFields::ShortestText(in.stored) +
                               ".");
    }
    return warnings;
}

} // namespace modSpreads
