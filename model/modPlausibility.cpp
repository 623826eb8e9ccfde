// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modPlausibility.h"

#include "model/modConditions.h"
#include "model/modFendraCalcs.h"

#include <cmath>
#include <cstdio>

namespace modPlausibility {

namespace {

std::string tankName(int tank)
{
    return "Tank " + std::to_string(tank + 1);
}

constexpr double HoursPerDay = 24;

// Relative slack of the dissolved-concentration check: the rounding of the singles.
constexpr double ConcentrationSlack = 1E-4;

} // namespace

Range UsualRetentionTime_h(int tankType)
{
    switch (tankType) {
    case TankPrimary:
        return {0.5, 6};
    case TankAeration:
        return {1, 48};
    case TankSettling:
        return {0.5, 8};
    case TankLagoonAerated:
        return {1 * HoursPerDay, 30 * HoursPerDay};
    case TankLagoonFacultative:
        return {5 * HoursPerDay, 180 * HoursPerDay};
    default:
        break;
    }
    return {0, INFINITY};
}

std::string Short(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", value);
    std::string text(buffer);
    // "3.84e+06" is written "3.84e6", "1.2e-05" "1.2e-5".
    const std::size_t e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        bool negative = false;
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            negative = exponent[0] == '-';
            exponent.erase(0, 1);
        }
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        text = mantissa + "e" + (negative ? "-" : "") + exponent;
    }
    return text;
}

std::vector<std::string> Check(const ChemicalRecord& chemical, const PlantRecord& plant,
                               const MassBalanceTotals& totals)
{
    std::vector<std::string> warnings = modConditions::Warnings(chemical, plant);
    if (chemical.UseReadyTest == VbTrue && chemical.ReadyTestValue < ReadyTestSlowest)
        warnings.push_back(
            "A Ready Test result of " + Short(chemical.ReadyTestValue) +
            " % still gives an aeration half-life of " +
            Short(modFendraCalcs::ReadyTestRow(chemical.ReadyTestValue)[TankAeration]) +
            " h: the table has no \"not biodegradable\" class, so enter half-lives for a "
            "persistent chemical");
    for (std::string& w : Check(plant, totals))
        warnings.push_back(std::move(w));
    return warnings;
}

std::vector<std::string> Check(const PlantRecord& plant, const MassBalanceTotals& totals)
{
    std::vector<std::string> warnings;
    const int n = plant.NumberOfTanks;
    for (int t = 0; t < n; ++t) {
        const TankRecord& k = plant.Tanks[t];
        const double in = double(k.InflowVSSFlow) + k.ReturnedVSSFlow;
        const double out = double(k.OutflowVSSFlow) + k.RecycleVSSFlow + k.RemoveVSSFlow;
        if (out > in * (1 + VssExcess))
            warnings.push_back(tankName(t) + " sends out " + Short(out) + " g/h VSS but receives " +
                               Short(in) + " g/h");

        if (k.UseAeration == VbTrue) {
            // The mixed liquor fills the share of the volume its solids take.
            const double share = double(k.OutflowVSSConc) / BiosolidsDensity_gm3;
            const double fraction = k.BiosolidsFraction;
            if (share > 0 && std::fabs(fraction - share) > BiosolidsFractionSlack * share)
                warnings.push_back(tankName(t) + " has a biosolids fraction of " + Short(fraction) +
                                   ", but its mixed liquor of " + Short(k.OutflowVSSConc) +
                                   " g/m\u00B3 VSS takes " + Short(share) + " of its volume");
            const double water = k.InflowWaterFlow + double(k.ReturnedWaterFlow);
            const double ratio = water > 0 ? double(k.AerationRate) / water : 0;
            if (water > 0 && (ratio < UsualAirToWater.low || ratio > UsualAirToWater.high))
                warnings.push_back(tankName(t) + " is aerated with " + Short(ratio) +
                                   " m\u00B3 of air per m\u00B3 of water, outside the usual " +
                                   Short(UsualAirToWater.low) + " to " +
                                   Short(UsualAirToWater.high) + " of diffused aeration");
        }

        const Range usual = UsualRetentionTime_h(k.Type);
        const double hrt = k.HydraulicRetentionTime_h;
        if (hrt < usual.low || hrt > usual.high) {
            const bool lagoon = k.Type == TankLagoonAerated || k.Type == TankLagoonFacultative;
            const double scale = lagoon ? HoursPerDay : 1;
            const char* unit = lagoon ? " d" : " h";
            const char* typeName =
                k.Type >= 0 && k.Type < NumberOfTankTypes ? TankTypeNames[k.Type] : "?";
            warnings.push_back(tankName(t) + " (" + typeName +
                               ") has a hydraulic retention time of " + Short(hrt / scale) + unit +
                               ", outside the usual " + Short(usual.low / scale) + " to " +
                               Short(usual.high / scale) + unit);
        }
    }
    // The sludge age of an activated sludge line: from its aeration vessel to the end.
    if (plant.AeratedTankIndex < n && plant.Tanks[plant.AeratedTankIndex].Type == TankAeration) {
        const double age = plant.AeratedRetentionTime_d;
        if (age < UsualSludgeAge_d.low || age > UsualSludgeAge_d.high)
            warnings.push_back("The aerated tanks have a sludge age of " + Short(age) +
                               " d, outside the usual " + Short(UsualSludgeAge_d.low) + " to " +
                               Short(UsualSludgeAge_d.high) + " d");
    }
    const double influent = totals.InflowChemConc_gm3;
    for (int t = 0; t < n; ++t) {
        const double dissolved = plant.Tanks[t].ConcWater_gm3;
        if (dissolved > influent * (1 + ConcentrationSlack))
            warnings.push_back(tankName(t) + " holds " + Short(dissolved) +
                               " g/m\u00B3 dissolved, above the influent's " + Short(influent) +
                               " g/m\u00B3");
    }
    return warnings;
}

std::string Joined(const std::vector<std::string>& warnings, const char* separator)
{
    std::string text;
    for (const std::string& w : warnings) {
        if (!text.empty())
            text += separator;
        text += w;
    }
    return text;
}

} // namespace modPlausibility
