#include "modSpreads.h"

#include "modAnalysisCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace modSpreads {

using Analysis::Distribution;
using Analysis::Spread;

namespace {

constexpr double EntryMagnitudeLow = 1e-38;
constexpr double EntryMagnitudeHigh = 1e38;

// Half-life columns by tank-type index.
constexpr const char* HalfLifeColumns[NumberOfTankTypes] = {
    "HalfLife_h(Primary)", "HalfLife_h(Aeration)", "HalfLife_h(Settling)",
    "HalfLife_h(LagoonAerated)", "HalfLife_h(LagoonFacultative)"};

constexpr int StoredTanks = 3;

InputField chemicalField(const char* name, float ChemicalRecord::*member, EntryRule rule)
{
    InputField f;
    f.name = name;
    f.owner = InputField::Owner::Chemical;
    f.chemical = member;
    f.rule = rule;
    return f;
}

InputField plantField(const char* name, float PlantRecord::*member, EntryRule rule)
{
    InputField f;
    f.name = name;
    f.owner = InputField::Owner::Plant;
    f.plant = member;
    f.rule = rule;
    return f;
}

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

bool on(VbBool flag)
{
    return flag == VbTrue;
}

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

} // namespace

bool PassesEntryRule(EntryRule rule, double value)
{
    const float v = static_cast<float>(value);
    if (!std::isfinite(v))
        return false;
    const double a = std::fabs(double(v));
    if (a != 0 && (a < EntryMagnitudeLow || a > EntryMagnitudeHigh))
        return false;
    switch (rule) {
    case EntryRule::Any:
        return true;
    case EntryRule::Positive:
        return v > 0;
    case EntryRule::NonNegative:
        return v >= 0;
    case EntryRule::Fraction:
        return v >= 0 && v <= 1;
    case EntryRule::PositiveFraction:
        return v > 0 && v <= 1;
    case EntryRule::LogKow:
        return v >= -3 && v <= 12;
    }
    return false;
}

void RuleInterval(EntryRule rule, double& low, double& high)
{
    switch (rule) {
    case EntryRule::Any:
        low = -EntryMagnitudeHigh;
        high = EntryMagnitudeHigh;
        return;
    case EntryRule::Positive:
    case EntryRule::NonNegative:
        low = 0;
        high = EntryMagnitudeHigh;
        return;
    case EntryRule::Fraction:
    case EntryRule::PositiveFraction:
        low = 0;
        high = 1;
        return;
    case EntryRule::LogKow:
        low = -3;
        high = 12;
        return;
    }
}

std::vector<InputField> AllFields()
{
    std::vector<InputField> fields = {
        chemicalField("MolarMass", &ChemicalRecord::MolarMass, EntryRule::Positive),
        chemicalField("DataTemperature_C", &ChemicalRecord::DataTemperature_C, EntryRule::Any),
        chemicalField("WaterSolubility_g", &ChemicalRecord::WaterSolubility_g, EntryRule::Positive),
        chemicalField("VapourPressure", &ChemicalRecord::VapourPressure, EntryRule::Positive),
        chemicalField("logKow", &ChemicalRecord::logKow, EntryRule::LogKow),
        chemicalField("Kaw", &ChemicalRecord::Kaw, EntryRule::NonNegative),
        chemicalField("Ksw", &ChemicalRecord::Ksw, EntryRule::Positive),
        chemicalField("Kwa", &ChemicalRecord::Kwa, EntryRule::NonNegative),
        chemicalField("Ksa", &ChemicalRecord::Ksa, EntryRule::Positive),
    };
    for (int i = 0; i < NumberOfTankTypes; ++i) {
        InputField f;
        f.name = HalfLifeColumns[i];
        f.owner = InputField::Owner::HalfLife;
        f.index = i;
        f.rule = EntryRule::Positive;
        fields.push_back(f);
    }
    fields.push_back(plantField("Influent Flow", &PlantRecord::InfluentFlow, EntryRule::Positive));
    fields.push_back(
        plantField("Influent VSS Conc", &PlantRecord::InfluentVSSConc, EntryRule::NonNegative));
    fields.push_back(plantField("MTC Liquid", &PlantRecord::MTCLiquid, EntryRule::NonNegative));
    fields.push_back(plantField("MTC Gas", &PlantRecord::MTCGas, EntryRule::NonNegative));
    const struct {
        const char* prefix;
        float TankRecord::*member;
        EntryRule rule;
    } tankFields[] = {
        {"Area (Tank ", &TankRecord::Area, EntryRule::Positive},
        {"Depth (Tank ", &TankRecord::Depth, EntryRule::Positive},
        {"Outflow VSS Conc (Tank ", &TankRecord::OutflowVSSConc, EntryRule::Positive},
        {"Aeration Rate (Tank ", &TankRecord::AerationRate, EntryRule::Positive},
        {"Biosolids Fraction (Tank ", &TankRecord::BiosolidsFraction, EntryRule::Fraction},
        {"Recycle Flow (Tank ", &TankRecord::RecycleFlow, EntryRule::PositiveFraction},
        {"Remove Flow (Tank ", &TankRecord::RemoveFlow, EntryRule::PositiveFraction},
        {"Sludge Conc (Tank ", &TankRecord::SludgeConc, EntryRule::Positive},
    };
    for (int t = 0; t < StoredTanks; ++t) {
        for (const auto& tf : tankFields) {
            InputField f;
            f.name = std::string(tf.prefix) + std::to_string(t) + ")";
            f.owner = InputField::Owner::Tank;
            f.tank = tf.member;
            f.index = t;
            f.rule = tf.rule;
            fields.push_back(f);
        }
    }
    return fields;
}

std::optional<InputField> FindField(std::string_view name)
{
    for (InputField& f : AllFields())
        if (f.name == name)
            return std::move(f);
    return std::nullopt;
}

float& FieldOf(const InputField& field, ChemicalRecord& chemical, PlantRecord& plant)
{
    switch (field.owner) {
    case InputField::Owner::Chemical:
        return chemical.*field.chemical;
    case InputField::Owner::HalfLife:
        return chemical.HalfLife_h[static_cast<std::size_t>(field.index)];
    case InputField::Owner::Plant:
        return plant.*field.plant;
    case InputField::Owner::Tank:
        break;
    }
    return plant.Tanks[static_cast<std::size_t>(field.index)].*field.tank;
}

std::optional<Spread> DefaultSpread(const InputField& field, const ChemicalRecord& chemical,
                                    const PlantRecord& plant)
{
    switch (field.owner) {
    case InputField::Owner::Chemical: {
        const auto m = field.chemical;
        if (m == &ChemicalRecord::MolarMass || m == &ChemicalRecord::DataTemperature_C)
            return fixed();
        if (m == &ChemicalRecord::logKow)
            return chemical.Type == 1 ? std::optional(normal(0.3)) : std::nullopt;
        const bool ofType =
            (chemical.Type == 1 &&
             (m == &ChemicalRecord::WaterSolubility_g || m == &ChemicalRecord::VapourPressure)) ||
            (chemical.Type == 2 && (m == &ChemicalRecord::Kaw || m == &ChemicalRecord::Ksw)) ||
            (chemical.Type == 3 && (m == &ChemicalRecord::Kwa || m == &ChemicalRecord::Ksa));
        return ofType ? std::optional(logNormal(2)) : std::nullopt;
    }
    case InputField::Owner::HalfLife:
        for (int t = 0; t < plant.NumberOfTanks; ++t)
            if (plant.Tanks[t].Type == field.index)
                return logNormal(3);
        return std::nullopt;
    case InputField::Owner::Plant: {
        const auto m = field.plant;
        if (m == &PlantRecord::InfluentFlow)
            return normal(0.1);
        if (m == &PlantRecord::InfluentVSSConc)
            return normal(0.2);
        return logNormal(1.5);
    }
    case InputField::Owner::Tank:
        break;
    }
    if (field.index >= plant.NumberOfTanks)
        return std::nullopt;
    const TankRecord& k = plant.Tanks[static_cast<std::size_t>(field.index)];
    const auto m = field.tank;
    if (m == &TankRecord::Area || m == &TankRecord::Depth)
        return fixed();
    if (m == &TankRecord::OutflowVSSConc || m == &TankRecord::BiosolidsFraction)
        return normal(0.2);
    if (m == &TankRecord::AerationRate)
        return on(k.UseAeration) ? std::optional(normal(0.2)) : std::nullopt;
    if (m == &TankRecord::RecycleFlow)
        return on(k.UseRecycle) ? std::optional(normal(0.1)) : std::nullopt;
    if (m == &TankRecord::RemoveFlow)
        return on(k.UseRemove) ? std::optional(normal(0.1)) : std::nullopt;
    // Sludge Conc: the recycled and the wasted sludge.
    return on(k.UseRecycle) || on(k.UseRemove) ? std::optional(normal(0.2)) : std::nullopt;
}

std::vector<VariedInput> VariedInputs(const ChemicalRecord& chemical, const PlantRecord& plant,
                                      const std::vector<Analysis::SpreadOverride>& overrides,
                                      std::vector<std::string>* ignored)
{
    const std::vector<InputField> fields = AllFields();
    std::vector<VariedInput> varied;
    for (const InputField& f : fields) {
        std::optional<Spread> spread = DefaultSpread(f, chemical, plant);
        for (const Analysis::SpreadOverride& o : overrides) {
            if (o.field != f.name)
                continue;
            if (spread)
                spread = o.spread;
            else if (ignored != nullptr)
                ignored->push_back(o.field);
        }
        if (!spread || spread->distribution == Distribution::Fixed)
            continue;
        ChemicalRecord c = chemical;
        PlantRecord p = plant;
        varied.push_back({f, *spread, FieldOf(f, c, p)});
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
        ChemicalRecord c = chemical;
        PlantRecord p = plant;
        inputs.push_back({f, *spread, FieldOf(f, c, p)});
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

std::string ParseSpreads(std::string_view text, std::vector<Analysis::SpreadOverride>& out)
{
    std::vector<modAnalysisCsv::CsvRecord> records;
    std::string problem = modAnalysisCsv::ReadCsv(text, records);
    if (!problem.empty())
        return problem;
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
            return line + "a spread has the four fields field,distribution,p1,p2.";
        cells.resize(4);
        const std::string& name = cells[0];
        const std::optional<InputField> field = FindField(name);
        if (!field) {
            if (name == "ReadyTestValue")
                return line + "ReadyTestValue is not varied; the half-lives derived from it are "
                              "(HalfLife_h(Primary) and the others).";
            return line + "\"" + name + "\" is not a numeric input that can be varied.";
        }
        if (!seen.insert(name).second)
            return line + "\"" + name + "\" is given twice.";

        Analysis::SpreadOverride o;
        o.field = name;
        const std::string& kind = cells[1];
        const std::optional<double> p1 = number(cells[2]);
        const std::optional<double> p2 = number(cells[3]);
        const bool p1Empty = cells[2].find_first_not_of(' ') == std::string::npos;
        const bool p2Empty = cells[3].find_first_not_of(' ') == std::string::npos;
        if (kind == "fixed") {
            if (!p1Empty || !p2Empty)
                return line + "fixed takes no parameters.";
            o.spread = fixed();
        } else if (kind == "normal" || kind == "lognormal") {
            if (!p2Empty)
                return line + kind + " takes one parameter, p1.";
            if (!p1)
                return line + "p1 \"" + cells[2] + "\" is not a number.";
            if (kind == "normal") {
                if (*p1 < 0)
                    return line + "the relative standard deviation must not be negative.";
                o.spread = normal(*p1);
            } else {
                if (*p1 < 1)
                    return line + "the geometric standard deviation must be 1 or more.";
                o.spread = logNormal(*p1);
            }
        } else if (kind == "uniform") {
            if (!p1)
                return line + "p1 \"" + cells[2] + "\" is not a number.";
            if (!p2)
                return line + "p2 \"" + cells[3] + "\" is not a number.";
            if (*p1 > *p2)
                return line + "the low limit p1 is above the high limit p2.";
            double low = 0, high = 0;
            RuleInterval(field->rule, low, high);
            if (*p2 < low || *p1 > high ||
                (!PassesEntryRule(field->rule, *p1) && !PassesEntryRule(field->rule, *p2) &&
                 *p1 == *p2))
                return line + "the range " + cells[2] + " to " + cells[3] +
                       " lies outside the "
                       "values " +
                       name + " may take.";
            o.spread = {Distribution::Uniform, *p1, *p2};
        } else {
            return line + "the distribution \"" + kind +
                   "\" is not one of fixed, normal, lognormal, uniform.";
        }
        out.push_back(std::move(o));
    }
    return {};
}

} // namespace modSpreads
