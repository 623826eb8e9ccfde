// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modConditions.h"

#include "model/InputFields.h"
#include "model/modPlausibility.h"

#include <cmath>

namespace modConditions {

namespace {

constexpr double GasConstant = 8.314; // Pa.m3/(mol.K)

using InputFields::ChemicalOptionalFields;
using InputFields::PlantOptionalFields;

std::string number(double value)
{
    return InputFields::ShortestText(static_cast<float>(value));
}

} // namespace

bool InUse(const ChemicalRecord& chemical, const PlantRecord& plant)
{
    // Most computations give none of the optional inputs: that is seen from the records alone,
    // without going through the field tables. The counts keep this list in step with the tables.
    static_assert(InputFields::ChemicalOptionalCount == 6 && InputFields::PlantOptionalCount == 3);
    if (chemical.Dissociation == DissociationNeutral && !chemical.pKa && !chemical.IonLogDrop &&
        !chemical.SludgeKd_Lkg && !chemical.HenryEnthalpy_kJmol &&
        !chemical.BiodegradationTemperature_C && !plant.WaterTemperature_C && !plant.pH &&
        !plant.BiodegradationTheta) [[likely]]
        return false;
    return InputFields::SetsOptionalInput(chemical) || InputFields::SetsOptionalInput(plant);
}

bool Ionised(const ChemicalRecord& chemical)
{
    return InputFields::ChoiceOf(chemical).ionised;
}

double NeutralFraction(std::int32_t dissociation, double pKa, double pH)
{
    switch (dissociation) {
    case DissociationAcid:
        return 1 / (1 + std::pow(10.0, pH - pKa));
    case DissociationBase:
        return 1 / (1 + std::pow(10.0, pKa - pH));
    default:
        return 1;
    }
}

double HenryFactor(double enthalpy_kJmol, double dataTemperature_K, double plantTemperature_K)
{
    return std::exp(-(enthalpy_kJmol * 1000 / GasConstant) *
                    (1 / plantTemperature_K - 1 / dataTemperature_K));
}

double HalfLifeFactor(double theta, double biodegradationTemperature_C, double plantTemperature_C)
{
    return std::pow(theta, biodegradationTemperature_C - plantTemperature_C);
}

Taken TakenFor(const ChemicalRecord& c, const PlantRecord& p)
{
    using namespace InputFields;
    Taken t;
    t.waterTemperature_C = EffectiveValue(c, p, PlantOptionalFields[PlantWaterTemperature]);
    t.pH = EffectiveValue(c, p, PlantOptionalFields[PlantPH]);
    t.theta = EffectiveValue(c, p, PlantOptionalFields[PlantBiodegradationTheta]);
    t.enthalpy_kJmol = EffectiveValue(c, p, ChemicalOptionalFields[ChemHenryEnthalpy]);
    t.ionLogDrop = EffectiveValue(c, p, ChemicalOptionalFields[ChemIonLogDrop]);
    t.biodegradationTemperature_C =
        EffectiveValue(c, p, ChemicalOptionalFields[ChemBiodegradationTemperature]);
    return t;
}

std::vector<std::string> Lines(const ChemicalRecord& c, const PlantRecord& p)
{
    std::vector<std::string> lines;
    if (!InUse(c, p))
        return lines;
    const Taken t = TakenFor(c, p);
    const std::string degrees = " \u00B0C";
    const std::string data = number(c.DataTemperature_C) + degrees;
    if (p.WaterTemperature_C)
        lines.push_back("Water temperature: " + number(t.waterTemperature_C) + degrees +
                        " (the chemical's data are at " + data + ")");
    else
        lines.push_back("Water temperature: " + data +
                        ", the data temperature (the plant gives none)");
    if (Ionised(c))
        lines.push_back("pH: " + number(t.pH) +
                        (p.pH ? std::string() : std::string(", assumed (the plant gives none)")) +
                        "; neutral fraction " + modPlausibility::Short(c.NeutralFraction));
    if (p.WaterTemperature_C && t.waterTemperature_C != double(c.DataTemperature_C))
        lines.push_back(
            "Enthalpy of the Henry's law constant: " + number(t.enthalpy_kJmol) + " kJ/mol" +
            (c.HenryEnthalpy_kJmol ? std::string() : std::string(", the default (none is given)")));
    const double factor =
        HalfLifeFactor(t.theta, t.biodegradationTemperature_C, t.waterTemperature_C);
    if (factor != 1)
        lines.push_back(
            "Half-lives at the plant: " + modPlausibility::Short(factor) + " times those at " +
            number(t.biodegradationTemperature_C) + degrees + " (theta " + number(t.theta) +
            (p.BiodegradationTheta ? std::string() : std::string(", the default")) + ")");
    return lines;
}

std::vector<std::string> Warnings(const ChemicalRecord& c, const PlantRecord& p)
{
    std::vector<std::string> warnings;
    if (!Ionised(c))
        return warnings;
    if (c.Dissociation == DissociationBase && !c.SludgeKd_Lkg)
        warnings.push_back("The chemical is a base and its sorption is estimated from D: cation "
                           "exchange to sludge is not modelled, so give a measured sludge Kd");
    if (c.NeutralFraction < SmallNeutralFraction)
        warnings.push_back("Only " + modPlausibility::Short(c.NeutralFraction) +
                           " of the dissolved chemical is neutral at pH " +
                           number(TakenFor(c, p).pH) +
                           " (below 1e-6): its volatilization is nil and its sorption rests on "
                           "the ion alone");
    return warnings;
}

} // namespace modConditions
