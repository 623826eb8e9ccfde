// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/modFendraCalcs.h"

#include "model/EntryRule.h"
#include "model/modConditions.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace modFendraCalcs {

namespace {

constexpr double CelsiusOffset = 273.15;
constexpr double GasConstant = 8.314;             // Pa.m3/(mol.K)
constexpr double UnboundedCoefficient = 1E+11;    // Kaw, Ksw of a type 3 chemical with ZWater 0
constexpr double ReferenceSludgeFraction = 0.002; // 2000 mg/L MLSS as a volume fraction
constexpr double FirstOrder = 0.693;
constexpr double HoursPerDay = 24;
constexpr float HoursPerDaySingle = 24;
constexpr float DefaultBiosolidsDensity = 1000; // kg/m3

// Half-lives (h) by Ready Test result: at least 70, 40, 20 %, and below 20 %.
constexpr TypeArray ReadyTestRows[4] = {
    {10, 1, 1, 200, 1200},
    {30, 3, 3, 600, 3600},
    {100, 10, 10, 2000, 12000},
    {300, 30, 30, 6000, 36000},
};

std::string tankPrefix(int tank)
{
    if (tank < 0)
        return {};
    return "Tank " + std::to_string(tank + 1) + ": ";
}

std::string shortNumber(double v)
{
    return InputFields::ShortestText(static_cast<float>(v));
}

std::string capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

using InputFields::on;

// The computation without a check at each step: it stores every number as it comes and only
// notes a zero divisor or a failure. A pass with it is taken when every number it stored is
// finite and nothing was noted; otherwise the same steps are computed again with Calc, which
// finds the first failure and says which it was. Both store the same numbers where nothing fails.
class Unchecked {
public:
    void store(float& field, double v, const char*, int = -1) { field = static_cast<float>(v); }
    // A quotient by zero is never finite (an infinity, or not a number for 0 / 0), so the sweep
    // finds it in the field it is stored in.
    double divide(double a, double b, const char*, int = -1) { return a / b; }
    float divideSingles(float a, float b, const char*, int = -1) { return a / b; }
    // A quotient the computation goes on with, where it could vanish (1 / infinity): a zero
    // divisor is noted.
    double divideOnward(double a, double b, const char*, int = -1)
    {
        m_clean &= b != 0;
        return a / b;
    }
    void fail(const std::string&) { m_clean = false; }
    // A failure found by a compare, noted without a branch.
    void failIf(bool failed) { m_clean &= !failed; }
    bool ok() const { return m_clean; }

private:
    bool m_clean = true;
};

// Whether the singles of a record from first to last (both included, in declaration order) are
// all finite: one pass over them instead of a test at each store. Anything else lying between
// them can only make it answer no, and the checked computation then decides. Last names the
// member; its offset is what counts.
#define FENDRA_ALL_FINITE(record, first, last)                                                     \
    allFinite<(offsetof(std::remove_cvref_t<decltype(record)>, last) -                             \
               offsetof(std::remove_cvref_t<decltype(record)>, first)) /                           \
                  sizeof(float) +                                                                  \
              1>(&(record).first)

template <std::size_t Count> bool allFinite(const void* first)
{
    const auto* from = static_cast<const unsigned char*>(first);
    std::uint32_t exponents = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, from + i * sizeof(float), sizeof bits);
        // An exponent of all ones (an infinity, or not a number) carries into the top bit.
        exponents |= (bits & 0x7F800000u) + 0x00800000u;
    }
    return (exponents & 0x80000000u) == 0;
}

// The rate constants and half-lives of the five tank types from the mixed-liquor half-lives in
// effect (entered, from the Ready Test, or at the plant's temperature) and the sorbed fraction fs.
template <class C>
void storeRateConstants(C& calc, ChemicalRecord& c, double fs, const TypeArray& halfLives_h)
{
    for (int i = 0; i < NumberOfTankTypes; ++i) {
        calc.store(c.RateConstantBiomass_h[i],
                   calc.divide(FirstOrder, fs * double(halfLives_h[i]),
                               "the biodegradation rate constant, because the half-life or the "
                               "sorbed fraction (Ksw) is zero"),
                   "the biodegradation rate constant");
        calc.store(c.RateConstantBiomass_d[i], double(c.RateConstantBiomass_h[i]) * HoursPerDay,
                   "the biodegradation rate constant");
        calc.store(c.HalfLife_d[i], c.HalfLife_h[i] / HoursPerDaySingle, "the half-life");
        calc.store(c.HalfLifeBiomass_h[i],
                   calc.divide(FirstOrder, c.RateConstantBiomass_h[i],
                               "the half-life in biomass, because the rate constant is zero"),
                   "the half-life in biomass");
        calc.store(c.HalfLifeBiomass_d[i], c.HalfLifeBiomass_h[i] / HoursPerDaySingle,
                   "the half-life in biomass");
    }
}

} // namespace

void Calc::fail(std::string message)
{
    if (m_result) {
        m_result = Failure{std::move(message)};
    }
}

void Calc::storeFailed(float& field, const char* what, int tank)
{
    field = 0;
    const std::string sentence =
        std::string(what) + " is too large for the computation; check the entered values.";
    fail(tank < 0 ? capitalised(sentence) : tankPrefix(tank) + sentence);
}

double Calc::divideFailed(const char* what, int tank)
{
    const std::string sentence = std::string("cannot compute ") + what + ".";
    fail(tank < 0 ? capitalised(sentence) : tankPrefix(tank) + sentence);
    return 0;
}

TypeArray ReadyTestRow(float readyTestValue)
{
    if (readyTestValue >= 70)
        return ReadyTestRows[0];
    if (readyTestValue >= 40)
        return ReadyTestRows[1];
    if (readyTestValue >= 20)
        return ReadyTestRows[2];
    return ReadyTestRows[3];
}

void ApplyReadyTest(float readyTestValue, ChemicalRecord& chem, TypeArray& readyTestHalfLives)
{
    chem.ReadyTestValue = readyTestValue;
    readyTestHalfLives = ReadyTestRow(readyTestValue);
}

namespace {

// Kaw and Ksw of a chemical given by its ratios to air: from its Z values, unbounded when water
// holds none of it.
template <class C> void storeRatiosToWater(C& calc, ChemicalRecord& c)
{
    if (c.ZWater != 0) {
        calc.store(c.Kaw, c.ZAir / c.ZWater, "Kaw");
        calc.store(c.Ksw, c.ZBiosolids / c.ZWater, "Ksw");
    } else {
        c.Kaw = static_cast<float>(UnboundedCoefficient);
        c.Ksw = static_cast<float>(UnboundedCoefficient);
    }
}

// The fraction sorbed at 2000 mg/L MLSS (biodegradation happens in the sorbed phase only), with
// a Ready Test result's half-lives made the chemical's own.
double sorbedFractionWithReadyTest(ChemicalRecord& c, TypeArray& readyTestHalfLives)
{
    const double sorbed = ReferenceSludgeFraction * double(c.Ksw);
    if (on(c.UseReadyTest)) {
        ApplyReadyTest(c.ReadyTestValue, c, readyTestHalfLives);
        c.HalfLife_h = readyTestHalfLives;
    }
    return sorbed / (sorbed + 1);
}

} // namespace

template <class C>
void DeriveChemicalParameters(C& calc, ChemicalRecord& c, TypeArray& readyTestHalfLives)
{
    calc.store(c.Temperature_K, double(c.DataTemperature_C) + CelsiusOffset, "the temperature");

    const std::optional<ChemicalType> type = ChemicalTypeOf(c.Type);
    if (!type) {
        calc.fail("The chemical type must be 1, 2 or 3 (it is " + std::to_string(c.Type) + ").");
        return;
    }
    switch (*type) {
    case ChemicalType::Properties: {
        calc.store(c.MolarSolubility,
                   calc.divideSingles(c.WaterSolubility_g, c.MolarMass,
                                      "the molar solubility, because the molar mass is zero"),
                   "the molar solubility");
        calc.store(
            c.HenrysLawConstant,
            calc.divideSingles(c.VapourPressure, c.MolarSolubility,
                               "the Henry's law constant, because the molar solubility is zero"),
            "the Henry's law constant");
        calc.store(c.Kow, std::pow(10.0, double(c.logKow)), "Kow");
        const double rt = double(c.Temperature_K) * GasConstant;
        calc.store(
            c.Kaw,
            calc.divide(c.HenrysLawConstant, rt, "Kaw, because the temperature is absolute zero"),
            "Kaw");
        calc.store(c.ZAir,
                   calc.divide(1.0, rt,
                               "the Z value of air, because the temperature "
                               "is absolute zero"),
                   "the Z value of air");
        calc.store(
            c.ZWater,
            calc.divideSingles(1.0f, c.HenrysLawConstant,
                               "the Z value of water, because the Henry's law constant is zero "
                               "(vapour pressure zero)"),
            "the Z value of water");
        calc.store(c.ZBiosolids, double(c.ZWater) * (0.2 * double(c.Kow) + 0.8),
                   "the Z value of biosolids");
        calc.store(
            c.Ksw,
            calc.divideSingles(c.ZBiosolids, c.ZWater, "Ksw, because the Z value of water is zero"),
            "Ksw");
        break;
    }
    case ChemicalType::RelativeToWater:
        c.ZWater = 1.0f;
        c.ZAir = c.Kaw;
        calc.store(c.ZBiosolids, double(c.Ksw) * double(c.ZWater), "the Z value of biosolids");
        break;
    case ChemicalType::RelativeToAir: {
        const double rt = double(c.Temperature_K) * GasConstant;
        calc.store(c.ZAir,
                   calc.divide(1.0, rt,
                               "the Z value of air, because the temperature "
                               "is absolute zero"),
                   "the Z value of air");
        calc.store(c.ZWater, double(c.ZAir) * double(c.Kwa), "the Z value of water");
        calc.store(c.ZBiosolids, double(c.Ksa) * double(c.ZAir), "the Z value of biosolids");
        storeRatiosToWater(calc, c);
        break;
    }
    }

    const double fs = sorbedFractionWithReadyTest(c, readyTestHalfLives);

    storeRateConstants(calc, c, fs, c.HalfLife_h);
}

void DeriveAtPlantConditions(Calc& calc, ChemicalRecord& c, const PlantRecord& plant,
                             TypeArray& readyTestHalfLives)
{
    const modConditions::Taken taken = modConditions::TakenFor(c, plant);
    calc.store(c.Temperature_K, double(c.DataTemperature_C) + CelsiusOffset, "the temperature");
    if (plant.WaterTemperature_C)
        calc.store(c.PlantTemperature_K, taken.waterTemperature_C + CelsiusOffset,
                   "the plant's temperature");
    else
        c.PlantTemperature_K = c.Temperature_K;
    const double dataK = c.Temperature_K;
    const double plantK = c.PlantTemperature_K;
    // exp(-(dH 1000 / R) (1/T_p - 1/T_d)): exactly 1 at the data temperature.
    const double henryFactor = modConditions::HenryFactor(taken.enthalpy_kJmol, dataK, plantK);

    const std::optional<ChemicalType> type = ChemicalTypeOf(c.Type);
    if (!type) {
        calc.fail("The chemical type must be 1, 2 or 3 (it is " + std::to_string(c.Type) + ").");
        return;
    }
    const double rt = plantK * GasConstant;
    switch (*type) {
    case ChemicalType::Properties: {
        calc.store(c.MolarSolubility,
                   calc.divideSingles(c.WaterSolubility_g, c.MolarMass,
                                      "the molar solubility, because the molar mass is zero"),
                   "the molar solubility");
        calc.store(
            c.HenrysLawConstant,
            calc.divideSingles(c.VapourPressure, c.MolarSolubility,
                               "the Henry's law constant, because the molar solubility is zero"),
            "the Henry's law constant");
        calc.store(c.Kow, std::pow(10.0, double(c.logKow)), "Kow");
        calc.store(c.HenrysLawConstantPlant, double(c.HenrysLawConstant) * henryFactor,
                   "the Henry's law constant at the plant");
        if (modConditions::Ionised(c) && !c.pKa) {
            calc.fail("The chemical is an acid or a base without a pKa.");
            return;
        }
        const double fn = modConditions::Ionised(c)
                              ? modConditions::NeutralFraction(c.Dissociation, *c.pKa, taken.pH)
                              : 1.0;
        calc.store(c.NeutralFraction, fn, "the neutral fraction");
        // Only the neutral species leaves the water: the ions hold the rest in it.
        calc.store(c.HenrysLawConstantEffective,
                   double(c.HenrysLawConstantPlant) * double(c.NeutralFraction),
                   "the effective Henry's law constant");
        const double ions = 1 - double(c.NeutralFraction);
        calc.store(c.DistributionRatio,
                   double(c.Kow) *
                       (double(c.NeutralFraction) + ions * std::pow(10.0, -taken.ionLogDrop)),
                   "the distribution ratio D");
        calc.store(c.Kaw,
                   calc.divide(c.HenrysLawConstantEffective, rt,
                               "Kaw, because the plant's temperature is absolute zero"),
                   "Kaw");
        calc.store(c.ZAir,
                   calc.divide(1.0, rt,
                               "the Z value of air, because the plant's temperature "
                               "is absolute zero"),
                   "the Z value of air");
        calc.store(
            c.ZWater,
            calc.divideSingles(1.0f, c.HenrysLawConstantEffective,
                               "the Z value of water, because the effective Henry's law constant "
                               "is zero (vapour pressure or neutral fraction zero)"),
            "the Z value of water");
        // A measured Kd (L/kg at a biosolids density of 1 kg/L) is the dimensionless Ksw.
        const double solidsWater =
            c.SludgeKd_Lkg ? double(*c.SludgeKd_Lkg) : 0.2 * double(c.DistributionRatio) + 0.8;
        calc.store(c.ZBiosolids, double(c.ZWater) * solidsWater, "the Z value of biosolids");
        calc.store(
            c.Ksw,
            calc.divideSingles(c.ZBiosolids, c.ZWater, "Ksw, because the Z value of water is zero"),
            "Ksw");
        break;
    }
    case ChemicalType::RelativeToWater: {
        // Kaw_p = Kaw_d (T_d / T_p) exp(-(dH 1000 / R) (1/T_p - 1/T_d)); Ksw keeps its value.
        c.ZWater = 1.0f;
        calc.store(c.ZAir,
                   double(c.Kaw) *
                       calc.divide(dataK, plantK,
                                   "Kaw at the plant, because the plant's temperature is "
                                   "absolute zero") *
                       henryFactor,
                   "the Z value of air");
        calc.store(c.ZBiosolids, double(c.Ksw) * double(c.ZWater), "the Z value of biosolids");
        break;
    }
    case ChemicalType::RelativeToAir: {
        // Kwa = 1 / Kaw moves by (T_p / T_d) / exp(-(dH 1000 / R) (1/T_p - 1/T_d)); Ksw = Ksa /
        // Kwa keeps its value, so Ksa moves with Kwa.
        const double kwaFactor = calc.divide(plantK, dataK,
                                             "Kwa at the plant, because the data temperature is "
                                             "absolute zero") /
                                 henryFactor;
        calc.store(c.ZAir,
                   calc.divide(1.0, rt,
                               "the Z value of air, because the plant's temperature "
                               "is absolute zero"),
                   "the Z value of air");
        calc.store(c.ZWater, double(c.ZAir) * double(c.Kwa) * kwaFactor, "the Z value of water");
        calc.store(c.ZBiosolids, double(c.Ksa) * double(c.ZAir) * kwaFactor,
                   "the Z value of biosolids");
        storeRatiosToWater(calc, c);
        break;
    }
    }

    const double fs = sorbedFractionWithReadyTest(c, readyTestHalfLives);

    // The half-lives at the plant's temperature; "no degradation" stays as it is.
    const double factor = modConditions::HalfLifeFactor(
        taken.theta, taken.biodegradationTemperature_C, taken.waterTemperature_C);
    for (int i = 0; i < NumberOfTankTypes; ++i) {
        if (c.HalfLife_h[i] >= static_cast<float>(UnboundedCoefficient))
            c.HalfLifePlant_h[i] = c.HalfLife_h[i];
        else
            calc.store(c.HalfLifePlant_h[i], double(c.HalfLife_h[i]) * factor,
                       "the half-life at the plant");
    }

    storeRateConstants(calc, c, fs, c.HalfLifePlant_h);
}

namespace {
// The plant's balance from the retention times to the effluent. Each step stores the same
// fields whether a number fails or not, so that a pass may be computed again over the first.
template <class C>
void computeBalance(C& calc, const ChemicalRecord& chem, PlantRecord& plant,
                    MassBalanceTotals& totals);
bool balanceFinite(const PlantRecord& plant, const MassBalanceTotals& totals);
template <class C>
void computeMassTransfer(C& calc, const ChemicalRecord& chem, PlantRecord& plant);
bool volumesAndFlowsFinite(const PlantRecord& plant);
} // namespace

template <class C> void ComputeVolumes(C& calc, PlantRecord& plant);
template <class C> void ComputeWaterFlows(C& calc, PlantRecord& plant);

Result<> ComputeSimulation(ChemicalRecord& chem, PlantRecord& plant, MassBalanceTotals& totals,
                           TypeArray& readyTestHalfLives)
{
    Calc calc;
    plant.BiosolidsDensity = DefaultBiosolidsDensity;
    if (modConditions::InUse(chem, plant)) {
        DeriveAtPlantConditions(calc, chem, plant, readyTestHalfLives);
    } else {
        Unchecked fast;
        DeriveChemicalParameters(fast, chem, readyTestHalfLives);
        if (!fast.ok() || !FENDRA_ALL_FINITE(chem, DataTemperature_C, MolarMass) ||
            !FENDRA_ALL_FINITE(chem, RateConstantBiomass_d, ZBiosolids)) [[unlikely]]
            DeriveChemicalParameters(calc, chem, readyTestHalfLives);
    }
    if (calc.ok())
        ComputePlant(calc, chem, plant, totals);
    return std::move(calc).result();
}

void ComputePlant(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant,
                  MassBalanceTotals& totals)
{
    const int n = plant.NumberOfTanks;
    if (n < 1 || n > 3) {
        calc.fail("A plant must have one, two or three tanks (this one has " + std::to_string(n) +
                  ").");
        return;
    }
    for (int t = 0; t < n; ++t) {
        const auto type = plant.Tanks[t].Type;
        if (type < 0 || type >= NumberOfTankTypes) {
            calc.fail(tankPrefix(t) + "the tank type is not set.");
            return;
        }
    }

    // As with the balance below: each group of steps is computed without the checks, swept, and
    // computed again with them when the sweep finds anything, so that the failure is named.
    Unchecked front;
    computeMassTransfer(front, chem, plant);
    ComputeVolumes(front, plant);
    ComputeWaterFlows(front, plant);
    if (!front.ok() || !volumesAndFlowsFinite(plant)) [[unlikely]] {
        computeMassTransfer(calc, chem, plant);
        ComputeVolumes(calc, plant);
        ComputeWaterFlows(calc, plant);
        if (!calc.ok())
            return;
    }
    ComputeVSSFlows(calc, plant);
    CheckStreams(calc, plant);
    if (!calc.ok())
        return;
    ComputeVSSConcentrations(calc, plant);
    Unchecked fast;
    computeBalance(fast, chem, plant, totals);
    if (!fast.ok() || !balanceFinite(plant, totals)) [[unlikely]]
        computeBalance(calc, chem, plant, totals);
    CheckShares(calc, plant, totals);
}

namespace {
// Overall water-side mass transfer coefficient, m/h. The quotients in its denominator are gone
// on with: a zero divisor there is noted rather than left to the sweep.
template <class C> void computeMassTransfer(C& calc, const ChemicalRecord& chem, PlantRecord& plant)
{
    if (ChemicalTypeOf(chem.Type) == ChemicalType::Properties) {
        const double ratio = calc.divideOnward(plant.MTCLiquid, plant.MTCGas,
                                               "the overall mass transfer coefficient, because the "
                                               "gas phase coefficient is zero");
        calc.store(plant.MTCOverall,
                   calc.divide(double(chem.Kaw) * plant.MTCLiquid, ratio + chem.Kaw,
                               "the overall mass transfer coefficient, because its "
                               "denominator is zero"),
                   "the overall mass transfer coefficient");
    } else {
        const double liquid =
            calc.divideOnward(chem.ZAir, plant.MTCLiquid,
                              "the overall mass transfer coefficient, because the "
                              "liquid phase coefficient is zero");
        const double gas =
            calc.divideOnward(chem.ZWater, plant.MTCGas,
                              "the overall mass transfer coefficient, because the gas "
                              "phase coefficient is zero");
        calc.store(plant.MTCOverall,
                   calc.divide(chem.ZAir, liquid + gas,
                               "the overall mass transfer coefficient, because its "
                               "denominator is zero"),
                   "the overall mass transfer coefficient");
    }
}
} // namespace

template <class C> void ComputeVolumes(C& calc, PlantRecord& plant)
{
    for (int t = 0; t < plant.NumberOfTanks; ++t) {
        TankRecord& k = plant.Tanks[t];
        calc.store(k.TankVolume, double(k.Depth) * k.Area, "the tank volume", t);
        calc.store(k.BiosolidsVolume, double(k.TankVolume) * k.BiosolidsFraction,
                   "the biosolids volume", t);
        calc.store(k.WaterVolume, double(k.TankVolume) - k.BiosolidsVolume, "the water volume", t);
    }
}

namespace {
[[gnu::cold, gnu::noinline]] void failOutflow(Calc& calc, const TankRecord& k, int t)
{
    calc.fail(tankPrefix(t) + "the outflow water flow is negative (" +
              shortNumber(k.OutflowWaterFlow) +
              " m\u00B3/h); lower the recycle or removal fractions.");
}

void checkOutflow(Calc& calc, const TankRecord& k, int t)
{
    if (k.OutflowWaterFlow < 0) [[unlikely]]
        failOutflow(calc, k, t);
}

void checkOutflow(Unchecked& fast, const TankRecord& k, int)
{
    fast.failIf(k.OutflowWaterFlow < 0);
}
} // namespace

template <class C> void ComputeWaterFlows(C& calc, PlantRecord& plant)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    const double q = plant.InfluentFlow;
    tk[0].InflowWaterFlow = plant.InfluentFlow;
    calc.store(tk[0].RemoveWaterFlow, double(tk[0].RemoveFlow) * q, "the removed water flow", 0);
    if (n == 1) {
        calc.store(tk[0].OutflowWaterFlow, q - tk[0].RemoveWaterFlow, "the outflow water flow", 0);
        checkOutflow(calc, tk[0], 0);
        plant.EffluentFlow = tk[0].OutflowWaterFlow;
        return;
    }
    for (int t = 1; t < n; ++t) {
        if (on(tk[t].UseRecycle)) {
            calc.store(tk[t].RecycleWaterFlow, double(tk[t].RecycleFlow) * q,
                       "the recycle water flow", t);
            tk[t - 1].ReturnedWaterFlow = tk[t].RecycleWaterFlow;
        }
        TankRecord& prev = tk[t - 1];
        calc.store(prev.OutflowWaterFlow,
                   double(prev.InflowWaterFlow) + prev.ReturnedWaterFlow -
                       (double(prev.RemoveWaterFlow) + prev.RecycleWaterFlow),
                   "the outflow water flow", t - 1);
        checkOutflow(calc, prev, t - 1);
        tk[t].InflowWaterFlow = prev.OutflowWaterFlow;
        if (on(tk[t].UseRemove))
            calc.store(tk[t].RemoveWaterFlow, double(tk[t].RemoveFlow) * q,
                       "the removed water flow", t);
    }
    TankRecord& last = tk[n - 1];
    calc.store(last.OutflowWaterFlow,
               double(last.InflowWaterFlow) -
                   (double(last.RemoveWaterFlow) + last.RecycleWaterFlow),
               "the outflow water flow", n - 1);
    checkOutflow(calc, last, n - 1);
    plant.EffluentFlow = last.OutflowWaterFlow;
}

void ComputeVSSFlows(Calc& calc, PlantRecord& plant)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    calc.store(plant.InfluentVSSFlow, double(plant.InfluentFlow) * plant.InfluentVSSConc,
               "the influent VSS flow");
    tk[0].InflowVSSFlow = plant.InfluentVSSFlow;
    for (int t = n - 1; t >= 0; --t) {
        TankRecord& k = tk[t];
        calc.store(k.OutflowVSSFlow, double(k.OutflowWaterFlow) * k.OutflowVSSConc,
                   "the outflow VSS flow", t);
        if (t < n - 1)
            tk[t + 1].InflowVSSFlow = k.OutflowVSSFlow;
        if (t >= 1 && on(k.UseRecycle))
            calc.store(k.RecycleVSSFlow, double(k.RecycleWaterFlow) * k.SludgeConc,
                       "the recycle VSS flow", t);
        if (on(k.UseRemove))
            calc.store(k.RemoveVSSFlow, double(k.RemoveWaterFlow) * k.SludgeConc,
                       "the removed VSS flow", t);
        if (t >= 1)
            tk[t - 1].ReturnedVSSFlow = k.RecycleVSSFlow;
    }
    plant.EffluentVSSFlow = tk[n - 1].OutflowVSSFlow;
}

void ComputeVSSConcentrations(Calc&, PlantRecord& plant)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    tk[0].InflowVSSConc = plant.InfluentVSSConc;
    if (on(tk[0].UseRemove))
        tk[0].RemoveVSSConc = tk[0].SludgeConc;
    if (n == 1) {
        plant.EffluentVSSConc = tk[0].OutflowVSSConc;
        return;
    }
    for (int t = 1; t < n; ++t) {
        tk[t].InflowVSSConc = tk[t - 1].OutflowVSSConc;
        if (on(tk[t].UseRecycle))
            tk[t].RecycleVSSConc = tk[t].SludgeConc;
        if (on(tk[t].UseRemove))
            tk[t].RemoveVSSConc = tk[t].SludgeConc;
        tk[t - 1].ReturnedVSSConc = tk[t].RecycleVSSConc;
    }
    plant.EffluentVSSConc = tk[n - 1].OutflowVSSConc;
}

template <class C> void ComputeRetentionTimes(C& calc, PlantRecord& plant)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    const double toVolume = double(plant.BiosolidsDensity) * 1000; // g/m3 of biosolids
    for (int t = 0; t < n; ++t) {
        TankRecord& k = tk[t];
        const double solidsOut =
            (double(k.OutflowVSSFlow) + k.RecycleVSSFlow + k.RemoveVSSFlow) / toVolume;
        calc.store(k.BiosolidsRetentionTime_h,
                   calc.divide(k.BiosolidsVolume, solidsOut,
                               "the biosolids retention time, because no solids leave the tank "
                               "(outflow VSS concentration zero and no sludge streams)",
                               t),
                   "the biosolids retention time", t);
        calc.store(k.BiosolidsRetentionTime_d, k.BiosolidsRetentionTime_h / HoursPerDaySingle,
                   "the biosolids retention time", t);
        calc.store(k.HydraulicRetentionTime_h,
                   calc.divide(k.WaterVolume, double(k.InflowWaterFlow) + k.ReturnedWaterFlow,
                               "the hydraulic retention time, because the inflow plus returned "
                               "water flow is zero",
                               t),
                   "the hydraulic retention time", t);
        calc.store(k.HydraulicRetentionTime_d, k.HydraulicRetentionTime_h / HoursPerDaySingle,
                   "the hydraulic retention time", t);
    }

    // "Aeration Tank + Following Tanks": from the last aerated tank to the end of the line.
    plant.AeratedBiosolidsVolume = 0;
    plant.AeratedBiosolidsRemoval = 0;
    plant.AeratedTankIndex = NoAeratedTank;
    for (int t = 0; t < n; ++t)
        if (on(tk[t].UseAeration))
            plant.AeratedTankIndex = static_cast<std::uint8_t>(t);
    if (plant.AeratedTankIndex < n) {
        double volume = 0;
        for (int t = plant.AeratedTankIndex; t < n; ++t)
            volume += tk[t].BiosolidsVolume;
        calc.store(plant.AeratedBiosolidsVolume, volume, "the aerated biosolids volume");
        calc.store(plant.AeratedBiosolidsRemoval,
                   double(tk[n - 1].OutflowVSSFlow) + tk[n - 1].RemoveVSSFlow,
                   "the aerated biosolids removal");
        calc.store(plant.AeratedRetentionTime_h,
                   calc.divide(plant.AeratedBiosolidsVolume,
                               plant.AeratedBiosolidsRemoval / toVolume,
                               "the retention time of the aerated tanks, because no solids leave "
                               "the last tank"),
                   "the retention time of the aerated tanks");
        calc.store(plant.AeratedRetentionTime_d, plant.AeratedRetentionTime_h / HoursPerDaySingle,
                   "the retention time of the aerated tanks");
    }
}

template <class C>
void ComputeInfluentLoad(C& calc, const ChemicalRecord& chem, const PlantRecord& plant,
                         MassBalanceTotals& m)
{
    if (m.InflowChemConc_gm3 == 0)
        calc.fail("The chemical's inflow concentration is zero; enter a concentration above "
                  "zero.");
    m.Influent_pct = 100;
    calc.store(m.InflowChemConc_molm3,
               calc.divideSingles(m.InflowChemConc_gm3, chem.MolarMass,
                                  "the molar inflow concentration, because the molar mass is zero"),
               "the molar inflow concentration");
    calc.store(m.Influent_gh, double(m.InflowChemConc_gm3) * plant.InfluentFlow,
               "the influent load");
    calc.store(m.Influent_molh,
               calc.divideSingles(m.Influent_gh, chem.MolarMass,
                                  "the molar influent load, because the molar mass is zero"),
               "the molar influent load");
}

namespace {
// Advective D value of a stream: biosolids volume flow times ZBiosolids plus water flow times
// ZWater.
double advectiveD(const ChemicalRecord& c, double vssFlow, double waterFlow, double toVolume)
{
    return double(c.ZBiosolids) * vssFlow / toVolume + double(c.ZWater) * waterFlow;
}
} // namespace

template <class C> void ComputeDValues(C& calc, const ChemicalRecord& c, PlantRecord& plant)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    const double toVolume = double(plant.BiosolidsDensity) * 1000;
    for (int t = 0; t < n; ++t) {
        TankRecord& k = tk[t];
        // Every tank degrades with the rate constant of its own type.
        const double rate = c.RateConstantBiomass_h[static_cast<std::size_t>(k.Type)];
        calc.store(k.DBiodegradation, double(c.ZBiosolids) * rate * k.BiosolidsVolume,
                   "the biodegradation D value", t);
        const double surface = double(c.ZWater) * plant.MTCOverall * k.Area;
        if (on(k.UseAeration)) {
            calc.store(k.DVolatilizationBubbles, double(c.ZAir) * k.AerationRate,
                       "the bubble volatilization D value", t);
            calc.store(k.DVolatilizationSurface, surface, "the surface volatilization D value", t);
            calc.store(k.DVolatilization,
                       double(k.DVolatilizationSurface) + k.DVolatilizationBubbles,
                       "the volatilization D value", t);
        } else {
            calc.store(k.DVolatilization, surface, "the volatilization D value", t);
        }

        if (t == 0) {
            calc.store(k.DInflow, advectiveD(c, k.InflowVSSFlow, k.InflowWaterFlow, toVolume),
                       "the inflow D value", t);
            calc.store(k.ZInflow,
                       calc.divideSingles(
                           k.DInflow, k.InflowWaterFlow,
                           "the Z value of the inflow, because the influent flow is zero", t),
                       "the Z value of the inflow", t);
        } else {
            k.DInflow = tk[t - 1].DOutflow;
            k.ZInflow = tk[t - 1].ZOutflow;
        }

        calc.store(k.DOutflow, advectiveD(c, k.OutflowVSSFlow, k.OutflowWaterFlow, toVolume),
                   "the outflow D value", t);
        calc.store(
            k.ZOutflow,
            calc.divideSingles(k.DOutflow, k.OutflowWaterFlow,
                               "the Z value of the outflow, because the outflow water flow is "
                               "zero",
                               t),
            "the Z value of the outflow", t);
        if (t >= 1 && on(k.UseRecycle)) {
            calc.store(k.DRecycle, advectiveD(c, k.RecycleVSSFlow, k.RecycleWaterFlow, toVolume),
                       "the recycle D value", t);
            calc.store(
                k.ZRecycle,
                calc.divideSingles(k.DRecycle, k.RecycleWaterFlow,
                                   "the Z value of the recycle, because the recycle water flow "
                                   "is zero",
                                   t),
                "the Z value of the recycle", t);
        }
        if (on(k.UseRemove)) {
            calc.store(k.DRemove, advectiveD(c, k.RemoveVSSFlow, k.RemoveWaterFlow, toVolume),
                       "the sludge removal D value", t);
            calc.store(k.ZRemove,
                       calc.divideSingles(k.DRemove, k.RemoveWaterFlow,
                                          "the Z value of the removed sludge, because the removed "
                                          "water flow is zero",
                                          t),
                       "the Z value of the removed sludge", t);
        }
        if (t >= 1) {
            tk[t - 1].DReturned = k.DRecycle;
            tk[t - 1].ZReturned = k.ZRecycle;
        }
    }
}

template <class C> void SolveFugacities(C& calc, PlantRecord& plant, const MassBalanceTotals& m)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    const double input = m.Influent_molh;
    double dt[3] = {};
    for (int t = 0; t < n; ++t) {
        const TankRecord& k = tk[t];
        dt[t] = double(k.DVolatilization) + k.DBiodegradation + k.DRemove + k.DOutflow;
        if (t >= 1)
            dt[t] += k.DRecycle;
    }
    const char* zeroLoss = "the fugacity, because the chemical has no way out of the tank "
                           "(all D values are zero)";
    if (n == 1) {
        calc.store(tk[0].Fugacity, calc.divide(input, dt[0], zeroLoss, 0), "the fugacity", 0);
        return;
    }
    const double d0 = calc.divideOnward(1.0, dt[0], zeroLoss, 0);
    double denominator = dt[1] - double(tk[0].DOutflow) * tk[1].DRecycle * d0;
    if (n == 3)
        denominator -=
            double(tk[1].DOutflow) * tk[2].DRecycle * calc.divideOnward(1.0, dt[2], zeroLoss, 2);
    const double f1 = calc.divide(input * tk[0].DOutflow * d0, denominator,
                                  "the fugacity, because the balance of the line has no unique "
                                  "solution",
                                  1);
    calc.store(tk[1].Fugacity, f1, "the fugacity", 1);
    calc.store(tk[0].Fugacity, (double(tk[1].Fugacity) * tk[1].DRecycle + input) * d0,
               "the fugacity", 0);
    if (n == 3)
        calc.store(tk[2].Fugacity,
                   double(tk[1].Fugacity) * tk[1].DOutflow *
                       calc.divideOnward(1.0, dt[2], zeroLoss, 2),
                   "the fugacity", 2);
}

template <class C>
void ComputeStreamConcentrations(C& calc, const ChemicalRecord& c, PlantRecord& plant,
                                 const MassBalanceTotals& m)
{
    const int n = plant.NumberOfTanks;
    auto& tk = plant.Tanks;
    const double mm = c.MolarMass;
    for (int t = 0; t < n; ++t) {
        TankRecord& k = tk[t];
        const double f = k.Fugacity;
        calc.store(k.ConcBiosolids_molm3, double(c.ZBiosolids) * f, "the biosolids concentration",
                   t);
        calc.store(k.ConcBiosolids_gm3, mm * k.ConcBiosolids_molm3, "the biosolids concentration",
                   t);
        calc.store(k.ConcWater_molm3, double(c.ZWater) * f, "the dissolved concentration", t);
        calc.store(k.ConcWater_gm3, mm * k.ConcWater_molm3, "the dissolved concentration", t);
        calc.store(k.Amount_mol,
                   double(k.WaterVolume) * k.ConcWater_molm3 +
                       double(k.ConcBiosolids_molm3) * k.BiosolidsVolume,
                   "the amount in the tank", t);
        calc.store(k.Amount_g, mm * k.Amount_mol, "the amount in the tank", t);
        calc.store(k.ConcTotal_molm3,
                   calc.divideSingles(k.Amount_mol, k.TankVolume,
                                      "the total concentration, because the tank volume is zero",
                                      t),
                   "the total concentration", t);
        calc.store(k.ConcTotal_gm3, mm * k.ConcTotal_molm3, "the total concentration", t);

        if (t == 0) {
            k.InflowFlux_molh = m.Influent_molh;
            k.InflowFlux_gh = m.Influent_gh;
            k.InflowConc_molm3 = m.InflowChemConc_molm3;
            k.InflowConc_gm3 = m.InflowChemConc_gm3;
        } else {
            const double fPrev = tk[t - 1].Fugacity;
            calc.store(k.InflowFlux_molh, fPrev * k.DInflow, "the inflow chemical flow", t);
            calc.store(k.InflowConc_molm3, double(k.ZInflow) * fPrev, "the inflow concentration",
                       t);
            calc.store(k.InflowFlux_gh, mm * k.InflowFlux_molh, "the inflow chemical flow", t);
            calc.store(k.InflowConc_gm3, mm * k.InflowConc_molm3, "the inflow concentration", t);
        }
        calc.store(k.OutflowFlux_molh, f * k.DOutflow, "the outflow chemical flow", t);
        calc.store(k.OutflowConc_molm3, double(k.ZOutflow) * f, "the outflow concentration", t);
        calc.store(k.OutflowFlux_gh, mm * k.OutflowFlux_molh, "the outflow chemical flow", t);
        calc.store(k.OutflowConc_gm3, mm * k.OutflowConc_molm3, "the outflow concentration", t);
        if (on(k.UseRecycle)) {
            calc.store(k.RecycleFlux_molh, f * k.DRecycle, "the recycle chemical flow", t);
            calc.store(k.RecycleConc_molm3, double(k.ZRecycle) * f, "the recycle concentration", t);
            calc.store(k.RecycleFlux_gh, mm * k.RecycleFlux_molh, "the recycle chemical flow", t);
            calc.store(k.RecycleConc_gm3, mm * k.RecycleConc_molm3, "the recycle concentration", t);
        }
        if (on(k.UseRemove)) {
            calc.store(k.RemoveFlux_molh, f * k.DRemove, "the sludge removal", t);
            calc.store(k.RemoveConc_molm3, double(k.ZRemove) * f,
                       "the removed sludge concentration", t);
            calc.store(k.RemoveFlux_gh, mm * k.RemoveFlux_molh, "the sludge removal", t);
            calc.store(k.RemoveConc_gm3, mm * k.RemoveConc_molm3,
                       "the removed sludge concentration", t);
        }
        if (t < n - 1) {
            const double fNext = tk[t + 1].Fugacity;
            calc.store(k.ReturnedFlux_molh, fNext * k.DReturned, "the returned chemical flow", t);
            calc.store(k.ReturnedConc_molm3, double(k.ZReturned) * fNext,
                       "the returned concentration", t);
            calc.store(k.ReturnedFlux_gh, mm * k.ReturnedFlux_molh, "the returned chemical flow",
                       t);
            calc.store(k.ReturnedConc_gm3, mm * k.ReturnedConc_molm3, "the returned concentration",
                       t);
        }
    }
}

template <class C>
void ComputeRemoval(C& calc, const ChemicalRecord& c, PlantRecord& plant,
                    const MassBalanceTotals& m)
{
    plant.TotalLosses_gh = 0;
    plant.TotalLosses_molh = 0;
    plant.TotalLosses_pct = 0;
    const double mm = c.MolarMass;
    const char* noLoad = "the removal in percent, because the influent load is zero";
    double totalGh = 0, totalMolh = 0, totalPct = 0;
    auto percentOf = [&](double part, double load) {
        return calc.divide(part * 100, load, noLoad);
    };
    for (int t = 0; t < plant.NumberOfTanks; ++t) {
        TankRecord& k = plant.Tanks[t];
        const double f = k.Fugacity;
        calc.store(k.Biodegradation_molh, f * k.DBiodegradation, "the biodegradation", t);
        calc.store(k.Biodegradation_gh, mm * k.Biodegradation_molh, "the biodegradation", t);
        calc.store(k.Biodegradation_pct, percentOf(k.Biodegradation_gh, m.Influent_gh),
                   "the biodegradation", t);
        calc.store(k.SludgeRemoval_pct, percentOf(k.RemoveFlux_molh, m.Influent_molh),
                   "the sludge removal", t);
        calc.store(k.Volatilization_molh, f * k.DVolatilization, "the volatilization", t);
        calc.store(k.Volatilization_gh, mm * k.Volatilization_molh, "the volatilization", t);
        calc.store(k.Volatilization_pct, percentOf(k.Volatilization_gh, m.Influent_gh),
                   "the volatilization", t);
        calc.store(k.Losses_gh, double(k.RemoveFlux_gh) + k.Biodegradation_gh + k.Volatilization_gh,
                   "the overall losses", t);
        calc.store(k.Losses_molh,
                   double(k.RemoveFlux_molh) + k.Biodegradation_molh + k.Volatilization_molh,
                   "the overall losses", t);
        calc.store(k.Losses_pct,
                   double(k.SludgeRemoval_pct) + k.Biodegradation_pct + k.Volatilization_pct,
                   "the overall losses", t);
        // The plant's totals are summed in double and rounded once.
        totalGh += k.Losses_gh;
        totalMolh += k.Losses_molh;
        totalPct += k.Losses_pct;
    }
    calc.store(plant.TotalLosses_gh, totalGh, "the total removed");
    calc.store(plant.TotalLosses_molh, totalMolh, "the total removed");
    calc.store(plant.TotalLosses_pct, totalPct, "the total removed");
}

template <class C>
void ComputeEffluentTotals(C& calc, const PlantRecord& plant, MassBalanceTotals& m)
{
    const TankRecord& last = plant.Tanks[plant.NumberOfTanks - 1];
    m.Effluent_gh = last.OutflowFlux_gh;
    m.Effluent_molh = last.OutflowFlux_molh;
    calc.store(m.Effluent_pct,
               calc.divide(double(m.Effluent_gh) * 100, m.Influent_gh,
                           "the effluent in percent, because the influent load is zero"),
               "the effluent in percent");
}

namespace {

template <class C>
void computeBalance(C& calc, const ChemicalRecord& chem, PlantRecord& plant,
                    MassBalanceTotals& totals)
{
    ComputeRetentionTimes(calc, plant);
    ComputeInfluentLoad(calc, chem, plant, totals);
    ComputeDValues(calc, chem, plant);
    SolveFugacities(calc, plant, totals);
    ComputeStreamConcentrations(calc, chem, plant, totals);
    ComputeRemoval(calc, chem, plant, totals);
    ComputeEffluentTotals(calc, plant, totals);
}

// Every field the balance stores: the results of the tanks in use, the aerated tanks' figures,
// the plant's totals and the chemical's totals.
bool balanceFinite(const PlantRecord& plant, const MassBalanceTotals& totals)
{
    static_assert(offsetof(TankRecord, ZReturned) + sizeof(float) == sizeof(TankRecord));
    bool finite = FENDRA_ALL_FINITE(plant, AeratedBiosolidsVolume, AeratedRetentionTime_d) &&
                  FENDRA_ALL_FINITE(plant, TotalLosses_gh, TotalLosses_pct) &&
                  FENDRA_ALL_FINITE(totals, InflowChemConc_gm3, Effluent_pct);
    for (int t = 0; t < plant.NumberOfTanks; ++t)
        finite = finite && FENDRA_ALL_FINITE(plant.Tanks[t], Biodegradation_gh, ZReturned);
    return finite;
}

// Every field the mass transfer coefficient, the volumes and the water flows store: the volumes
// and flows of a tank lie together, from its tank volume to its water volume, all but its
// biosolids volume.
bool volumesAndFlowsFinite(const PlantRecord& plant)
{
    bool finite = FENDRA_ALL_FINITE(plant, MTCOverall, MTCOverall);
    for (int t = 0; t < plant.NumberOfTanks; ++t) {
        const TankRecord& k = plant.Tanks[t];
        finite &= FENDRA_ALL_FINITE(k, InflowWaterFlow, WaterVolume) &
                  FENDRA_ALL_FINITE(k, TankVolume, TankVolume) &
                  FENDRA_ALL_FINITE(k, BiosolidsVolume, BiosolidsVolume);
    }
    return finite;
}

} // namespace

// The steps with the checks of Calc, as the header gives them.
void ComputeVolumes(Calc& calc, PlantRecord& plant)
{
    ComputeVolumes<Calc>(calc, plant);
}
void ComputeWaterFlows(Calc& calc, PlantRecord& plant)
{
    ComputeWaterFlows<Calc>(calc, plant);
}
void DeriveChemicalParameters(Calc& calc, ChemicalRecord& c, TypeArray& readyTestHalfLives)
{
    DeriveChemicalParameters<Calc>(calc, c, readyTestHalfLives);
}
void ComputeRetentionTimes(Calc& calc, PlantRecord& plant)
{
    ComputeRetentionTimes<Calc>(calc, plant);
}
void ComputeInfluentLoad(Calc& calc, const ChemicalRecord& chem, const PlantRecord& plant,
                         MassBalanceTotals& totals)
{
    ComputeInfluentLoad<Calc>(calc, chem, plant, totals);
}
void ComputeDValues(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant)
{
    ComputeDValues<Calc>(calc, chem, plant);
}
void SolveFugacities(Calc& calc, PlantRecord& plant, const MassBalanceTotals& totals)
{
    SolveFugacities<Calc>(calc, plant, totals);
}
void ComputeStreamConcentrations(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant,
                                 const MassBalanceTotals& totals)
{
    ComputeStreamConcentrations<Calc>(calc, chem, plant, totals);
}
void ComputeRemoval(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant,
                    const MassBalanceTotals& totals)
{
    ComputeRemoval<Calc>(calc, chem, plant, totals);
}
void ComputeEffluentTotals(Calc& calc, const PlantRecord& plant, MassBalanceTotals& totals)
{
    ComputeEffluentTotals<Calc>(calc, plant, totals);
}

namespace {

// The failing paths of the stream and share checks, out of line: a plant that passes pays a
// compare per value.
[[gnu::cold, gnu::noinline]] void failNegative(Calc& calc, float v, const char* what,
                                               const char* unit, int tank)
{
    if (calc.ok())
        calc.fail((tank < 0 ? std::string("The ") : tankPrefix(tank) + "the ") + what +
                  " is negative (" + shortNumber(v) + unit + "); check the plant's entries.");
}

[[gnu::cold, gnu::noinline]] void failShare(Calc& calc, float v, const char* what, int tank)
{
    calc.fail((tank < 0 ? std::string("The ") : tankPrefix(tank) + "the ") + what +
              " came out as " + shortNumber(v) +
              " %, outside 0 to 100 %; check the chemical's and the plant's entries.");
}

} // namespace

void CheckStreams(Calc& calc, const PlantRecord& plant)
{
    const auto negative = [&calc](float v, const char* what, const char* unit, int tank) {
        if (v < 0) [[unlikely]]
            failNegative(calc, v, what, unit, tank);
    };
    negative(plant.InfluentVSSFlow, "influent VSS flow", " g/h", -1);
    for (int t = 0; t < plant.NumberOfTanks; ++t) {
        const TankRecord& k = plant.Tanks[t];
        negative(k.WaterVolume, "water volume", " m\u00B3", t);
        negative(k.BiosolidsVolume, "biosolids volume", " m\u00B3", t);
        negative(k.InflowWaterFlow, "inflow water flow", " m\u00B3/h", t);
        negative(k.OutflowWaterFlow, "outflow water flow", " m\u00B3/h", t);
        negative(k.RecycleWaterFlow, "recycle water flow", " m\u00B3/h", t);
        negative(k.RemoveWaterFlow, "removed water flow", " m\u00B3/h", t);
        negative(k.InflowVSSFlow, "inflow VSS flow", " g/h", t);
        negative(k.OutflowVSSFlow, "outflow VSS flow", " g/h", t);
        negative(k.RecycleVSSFlow, "recycle VSS flow", " g/h", t);
        negative(k.RemoveVSSFlow, "removed VSS flow", " g/h", t);
    }
}

void CheckShares(Calc& calc, PlantRecord& plant, MassBalanceTotals& totals)
{
    // Rounding to single precision may put a share a hair outside its bounds; that is put back
    // on the bound. Anything further out means the entries describe no real plant.
    constexpr float Slack = 1E-3f; // percentage points
    // Only the first failure is named: once a share is outside, the rest are left as they are.
    if (!calc.ok())
        return;
    const auto share = [&calc](float& v, const char* what, int tank) {
        if (v >= -Slack && v <= 100 + Slack) [[likely]] {
            v = v < 0 ? 0 : (v > 100 ? 100 : v);
            return true;
        }
        failShare(calc, v, what, tank);
        return false;
    };
    for (int t = 0; t < plant.NumberOfTanks; ++t) {
        TankRecord& k = plant.Tanks[t];
        if (!share(k.Biodegradation_pct, "biodegradation", t) ||
            !share(k.SludgeRemoval_pct, "sludge removal", t) ||
            !share(k.Volatilization_pct, "volatilization", t) ||
            !share(k.Losses_pct, "overall loss", t))
            return;
    }
    if (share(plant.TotalLosses_pct, "total removal", -1))
        share(totals.Effluent_pct, "effluent", -1);
}

} // namespace modFendraCalcs
