// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EntryRule.h"

#include <charconv>
#include <cmath>

namespace InputFields {

bool WithinEntryRange(double value)
{
    if (!std::isfinite(value))
        return false;
    const double magnitude = std::fabs(value);
    return value == 0 ||
           (magnitude >= double(SmallestMagnitude) && magnitude <= double(LargestMagnitude));
}

bool Follows(EntryRule rule, double v)
{
    switch (rule) {
    case EntryRule::Any:
    case EntryRule::Text:
        return true;
    case EntryRule::Positive:
        return v > 0;
    case EntryRule::NonNegative:
        return v >= 0;
    case EntryRule::Fraction:
        return v >= 0 && v <= 1;
    case EntryRule::PositiveFraction:
        return v > 0 && v <= 1;
    case EntryRule::Percent:
        return v >= 0 && v <= 100;
    case EntryRule::LogKow:
        return v >= -3 && v <= 12;
    case EntryRule::AboveAbsoluteZero:
        return v > double(AbsoluteZero_C);
    case EntryRule::PKa:
    case EntryRule::IonLogDrop:
    case EntryRule::SludgeKd:
    case EntryRule::Enthalpy:
    case EntryRule::BiodegradationTemperature:
    case EntryRule::WaterTemperature:
    case EntryRule::PH:
    case EntryRule::Theta: {
        double low = 0, high = 0;
        RuleInterval(rule, low, high);
        return (rule == EntryRule::SludgeKd ? v > low : v >= low) && v <= high;
    }
    case EntryRule::WholeNumber:
        return v == std::trunc(v);
    case EntryRule::Flag:
        return v == 0 || v == 1 || v == -1;
    }
    return false;
}

bool Passes(EntryRule rule, double value)
{
    const float v = static_cast<float>(value);
    return WithinEntryRange(v) && Follows(rule, v);
}

const char* RuleText(EntryRule rule)
{
    switch (rule) {
    case EntryRule::Any:
    case EntryRule::Text:
        return "";
    case EntryRule::Positive:
        return "above zero";
    case EntryRule::NonNegative:
        return "zero or more";
    case EntryRule::Fraction:
        return "from 0 to 1";
    case EntryRule::PositiveFraction:
        return "above 0 and at most 1";
    case EntryRule::Percent:
        return "from 0 to 100 %";
    case EntryRule::LogKow:
        return "from -3 to 12";
    case EntryRule::AboveAbsoluteZero:
        return "above absolute zero (-273.15 \u00B0C)";
    case EntryRule::PKa:
        return "from -2 to 16";
    case EntryRule::IonLogDrop:
        return "from 0 to 8 log units";
    case EntryRule::SludgeKd:
        return "above zero and at most 1E+9 L/kg";
    case EntryRule::Enthalpy:
        return "from 0 to 150 kJ/mol";
    case EntryRule::BiodegradationTemperature:
        return "from -5 to 60 \u00B0C";
    case EntryRule::WaterTemperature:
        return "from 0 to 40 \u00B0C";
    case EntryRule::PH:
        return "from 4 to 10";
    case EntryRule::Theta:
        return "from 1 to 1.15";
    case EntryRule::WholeNumber:
        return "a whole number";
    case EntryRule::Flag:
        return "0 or 1";
    }
    return "";
}

void RuleInterval(EntryRule rule, double& low, double& high)
{
    // The entry range's decimal bound, which every single within it lies inside.
    constexpr double largest = 1e38;
    low = -largest;
    high = largest;
    switch (rule) {
    case EntryRule::Positive:
    case EntryRule::NonNegative:
        low = 0;
        return;
    case EntryRule::Fraction:
    case EntryRule::PositiveFraction:
        low = 0;
        high = 1;
        return;
    case EntryRule::Percent:
        low = 0;
        high = 100;
        return;
    case EntryRule::LogKow:
        low = -3;
        high = 12;
        return;
    case EntryRule::AboveAbsoluteZero:
        low = double(AbsoluteZero_C);
        return;
    case EntryRule::PKa:
        low = -2;
        high = 16;
        return;
    case EntryRule::IonLogDrop:
        low = 0;
        high = 8;
        return;
    case EntryRule::SludgeKd:
        low = 0;
        high = 1e9;
        return;
    case EntryRule::Enthalpy:
        low = 0;
        high = 150;
        return;
    case EntryRule::BiodegradationTemperature:
        low = -5;
        high = 60;
        return;
    case EntryRule::WaterTemperature:
        low = 0;
        high = 40;
        return;
    case EntryRule::PH:
        low = 4;
        high = 10;
        return;
    case EntryRule::Theta:
        low = 1;
        high = 1.15;
        return;
    case EntryRule::Flag:
        low = 0;
        high = 1;
        return;
    case EntryRule::Any:
    case EntryRule::Text:
    case EntryRule::WholeNumber:
        return;
    }
}

EntrySwitches SwitchesOf(EntryRule rule)
{
    switch (rule) {
    case EntryRule::Positive:
        return {true, true, false};
    case EntryRule::NonNegative:
    case EntryRule::Percent:
    case EntryRule::Flag:
        return {true, false, false};
    case EntryRule::Fraction:
        return {true, false, true};
    case EntryRule::PositiveFraction:
        return {true, true, true};
    case EntryRule::SludgeKd:
        return {true, true, false};
    case EntryRule::IonLogDrop:
    case EntryRule::Enthalpy:
    case EntryRule::WaterTemperature:
    case EntryRule::PH:
    case EntryRule::Theta:
        return {true, false, false};
    case EntryRule::Any:
    case EntryRule::LogKow:
    case EntryRule::AboveAbsoluteZero:
    case EntryRule::PKa:
    case EntryRule::BiodegradationTemperature:
    case EntryRule::WholeNumber:
    case EntryRule::Text:
        break;
    }
    return {};
}

bool AbsoluteSpread(EntryRule rule)
{
    switch (rule) {
    case EntryRule::LogKow:
    case EntryRule::PKa:
    case EntryRule::IonLogDrop:
    case EntryRule::PH:
    case EntryRule::BiodegradationTemperature:
    case EntryRule::WaterTemperature:
        return true;
    default:
        return false;
    }
}

std::string ShortestText(float value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string ShortestText(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace InputFields
