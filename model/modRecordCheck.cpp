#include "modRecordCheck.h"

#include <charconv>
#include <cmath>

namespace modRecordCheck {

namespace {

// What a value must be, beyond lying within the reasonable bounds.
enum class Rule {
    Any,
    AboveZero,
    ZeroOrMore,
    Fraction,      // 0 to 1
    OpenFraction,  // above 0, at most 1
    Percent,       // 0 to 100
    LogKow,        // -3 to 12
    AboveAbsolute, // above -273.15 (degrees C)
};

constexpr float LargestMagnitude = 1E+38f;
constexpr float SmallestMagnitude = 1E-38f;
constexpr float AbsoluteZero_C = -273.15f;

const char* ruleText(Rule rule)
{
    switch (rule) {
    case Rule::Any:
        return "";
    case Rule::AboveZero:
        return "above zero";
    case Rule::ZeroOrMore:
        return "zero or more";
    case Rule::Fraction:
        return "from 0 to 1";
    case Rule::OpenFraction:
        return "above 0 and at most 1";
    case Rule::Percent:
        return "from 0 to 100 %";
    case Rule::LogKow:
        return "from -3 to 12";
    case Rule::AboveAbsolute:
        return "above absolute zero (-273.15 \u00B0C)";
    }
    return "";
}

bool follows(float v, Rule rule)
{
    switch (rule) {
    case Rule::Any:
        return true;
    case Rule::AboveZero:
        return v > 0;
    case Rule::ZeroOrMore:
        return v >= 0;
    case Rule::Fraction:
        return v >= 0 && v <= 1;
    case Rule::OpenFraction:
        return v > 0 && v <= 1;
    case Rule::Percent:
        return v >= 0 && v <= 100;
    case Rule::LogKow:
        return v >= -3 && v <= 12;
    case Rule::AboveAbsolute:
        return v > AbsoluteZero_C;
    }
    return false;
}

std::string numberText(float v)
{
    if (std::isnan(v))
        return "not a number";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// Collects the first failure of a record.
class Checker {
public:
    // Checks one value; tank is -1 for a value of the whole record.
    void check(float v, const char* field, const char* unit, Rule rule, int tank = -1)
    {
        if (!m_problem.empty())
            return;
        const float magnitude = std::fabs(v);
        const bool bounded =
            std::isfinite(v) &&
            (v == 0 || (magnitude >= SmallestMagnitude && magnitude <= LargestMagnitude));
        if (bounded && follows(v, rule))
            return;
        std::string sentence = tank < 0 ? "The " : "Tank " + std::to_string(tank + 1) + ": the ";
        sentence += field;
        sentence += " is ";
        sentence += numberText(v);
        if (!std::isnan(v))
            sentence += unit;
        sentence += "; it must be ";
        sentence += bounded ? ruleText(rule) : "within 1E-38 to 1E+38 in magnitude, or zero";
        sentence += '.';
        m_problem = std::move(sentence);
    }
    void fail(std::string sentence)
    {
        if (m_problem.empty())
            m_problem = std::move(sentence);
    }
    std::string problem() && { return std::move(m_problem); }

private:
    std::string m_problem;
};

bool blank(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

bool on(VbBool flag)
{
    return flag == VbTrue;
}

// The half-life labels of the chemical dialog, by tank type.
constexpr const char* HalfLifeNames[NumberOfTankTypes] = {
    "Primary half-life", "Aeration half-life", "Settling half-life", "Aerated Lagoon half-life",
    "Facultative Lagoon half-life"};

} // namespace

std::string CheckChemical(const ChemicalRecord& c)
{
    Checker check;
    if (blank(c.Name))
        check.fail("The chemical has no name.");
    check.check(c.MolarMass, "molar mass", " g/mol", Rule::AboveZero);
    check.check(c.DataTemperature_C, "data temperature", " \u00B0C", Rule::AboveAbsolute);
    switch (c.Type) {
    case 1:
        check.check(c.WaterSolubility_g, "water solubility", " g/m\u00B3", Rule::AboveZero);
        check.check(c.VapourPressure, "vapour pressure", " Pa", Rule::AboveZero);
        check.check(c.logKow, "log Kow", "", Rule::LogKow);
        break;
    case 2:
        check.check(c.Kaw, "air-water partition coefficient", "", Rule::ZeroOrMore);
        check.check(c.Ksw, "solids-water partition coefficient", "", Rule::AboveZero);
        break;
    case 3:
        check.check(c.Kwa, "water-air partition coefficient", "", Rule::ZeroOrMore);
        check.check(c.Ksa, "solids-air partition coefficient", "", Rule::AboveZero);
        break;
    default:
        check.fail("The chemical type is " + std::to_string(c.Type) + "; it must be 1, 2 or 3.");
    }
    if (on(c.UseReadyTest)) {
        check.check(c.ReadyTestValue, "Ready Test result", " %", Rule::Percent);
    } else {
        for (int i = 0; i < NumberOfTankTypes; ++i)
            check.check(c.HalfLife_h[i], HalfLifeNames[i], " h", Rule::AboveZero);
    }
    return std::move(check).problem();
}

std::string CheckPlant(const PlantRecord& p)
{
    Checker check;
    if (blank(p.Name))
        check.fail("The treatment plant has no name.");
    const int tanks = p.NumberOfTanks;
    if (tanks < 1 || tanks > 3)
        check.fail("The number of tanks is " + std::to_string(tanks) + "; it must be 1, 2 or 3.");
    check.check(p.InfluentFlow, "total influent flow", " m\u00B3/h", Rule::AboveZero);
    check.check(p.InfluentVSSConc, "influent VSS concentration", " g/m\u00B3", Rule::ZeroOrMore);
    check.check(p.MTCLiquid, "liquid-phase mass transfer coefficient", " m/h", Rule::ZeroOrMore);
    check.check(p.MTCGas, "gas-phase mass transfer coefficient", " m/h", Rule::ZeroOrMore);
    for (int t = 0; t < tanks && t < 3; ++t) {
        const TankRecord& k = p.Tanks[t];
        // The dialog offers recycling only after the first tank and, like sludge removal, only
        // on a tank that is not aerated; flags it cannot set are not looked at.
        const bool aerated = on(k.UseAeration);
        const bool recycles = t > 0 && !aerated && on(k.UseRecycle);
        const bool removes = !aerated && on(k.UseRemove);
        check.check(k.Area, "area", " m\u00B2", Rule::AboveZero, t);
        check.check(k.Depth, "depth", " m", Rule::AboveZero, t);
        check.check(k.BiosolidsFraction, "biomass fraction of VSS", "", Rule::Fraction, t);
        if (recycles || removes)
            check.check(k.SludgeConc, "sludge VSS concentration", " g/m\u00B3", Rule::AboveZero, t);
        check.check(k.OutflowVSSConc, "outflow VSS concentration", " g/m\u00B3", Rule::AboveZero,
                    t);
        if (aerated)
            check.check(k.AerationRate, "aeration rate", " m\u00B3/h", Rule::AboveZero, t);
        if (recycles)
            check.check(k.RecycleFlow, "recycled fraction", "", Rule::OpenFraction, t);
        if (removes)
            check.check(k.RemoveFlow, "removed fraction", "", Rule::OpenFraction, t);
    }
    return std::move(check).problem();
}

} // namespace modRecordCheck
