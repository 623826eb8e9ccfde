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
    case EntryRule::Any:
    case EntryRule::LogKow:
    case EntryRule::AboveAbsoluteZero:
    case EntryRule::WholeNumber:
    case EntryRule::Text:
        break;
    }
    return {};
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
