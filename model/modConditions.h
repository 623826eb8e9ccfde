// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conditions a chemical meets in the plant: the mixed liquor's temperature and pH, and what
// they do to the chemical's partitioning and biodegradation. The optional inputs of the chemical
// and of the plant (InputFields::ChemicalOptionalFields, PlantOptionalFields) describe them; a
// chemical and a plant that set none are computed at the data temperature as neutral chemicals,
// exactly as without these inputs.
//
// With T_d the data temperature and T_p the plant's (K), R = 8.314 Pa.m3/(mol.K):
//   Henry's law constant at the plant  H_p = H_d exp(-(dH 1000 / R) (1/T_p - 1/T_d))
//   neutral fraction                   acid fn = 1 / (1 + 10^(pH - pKa)),
//                                      base fn = 1 / (1 + 10^(pKa - pH)), neutral fn = 1
//   effective Henry's law constant     H_eff = H_p fn (only the neutral species leaves the water)
//   distribution ratio                 D = Kow (fn + (1 - fn) 10^-IonLogDrop)
//   half-lives at the plant            HalfLife_h theta^(T_bio - T_p), degrees C; 1E+11 stays
// Types 2 and 3 move their air-water partition coefficient by Kaw_p = Kaw_d (T_d/T_p)
// exp(-(dH 1000 / R) (1/T_p - 1/T_d)) and keep their solids-water one.

#include "model/SimulationRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace modConditions {

// The defaults of the empty inputs.
inline constexpr double DefaultEnthalpy_kJmol = 40;
inline constexpr double DefaultPH = 7;
inline constexpr double DefaultTheta = 1.07;
inline constexpr double DefaultIonLogDrop = 3.5;
// A neutral fraction below this is warned of.
inline constexpr double SmallNeutralFraction = 1e-6;

// Whether the computation takes the plant's conditions: the chemical sets an optional input that
// its type uses, or the plant sets one of its conditions.
bool InUse(const ChemicalRecord& chemical, const PlantRecord& plant);

// Whether the chemical is an acid or a base of type 1 (its dissociation applies).
bool Ionised(const ChemicalRecord& chemical);

// The share of the dissolved chemical that is neutral at this pH: 1 for a neutral chemical.
double NeutralFraction(std::int32_t dissociation, double pKa, double pH);
// The factor that takes the Henry's law constant from the data temperature to the plant's (K).
double HenryFactor(double enthalpy_kJmol, double dataTemperature_K, double plantTemperature_K);
// The factor on a half-life from the biodegradation temperature to the plant's (degrees C).
double HalfLifeFactor(double theta, double biodegradationTemperature_C, double plantTemperature_C);

// What the computation takes for the plant: its water temperature (degrees C; the chemical's
// data temperature when the plant gives none), its pH, the enthalpy, theta, the ion drop and the
// biodegradation temperature (degrees C), each its given value or its default.
struct Taken {
    double waterTemperature_C = 0;
    double pH = DefaultPH;
    double enthalpy_kJmol = DefaultEnthalpy_kJmol;
    double theta = DefaultTheta;
    double ionLogDrop = DefaultIonLogDrop;
    double biodegradationTemperature_C = 0;
};
Taken TakenFor(const ChemicalRecord& chemical, const PlantRecord& plant);

// The conditions a computation used, one line each, for the results, the report and the files:
// the water temperature, the pH (of an acid or a base), the enthalpy when the Henry's law
// constant was moved to another temperature, the factor on the half-lives; each says when a
// default was taken. Empty when the conditions are not in use (InUse).
std::vector<std::string> Lines(const ChemicalRecord& chemical, const PlantRecord& plant);

// The warnings of a computed chemical at these conditions, each one sentence without a closing
// full stop and without ";" (as modPlausibility words them): a base whose sorption is estimated
// from D, and a neutral fraction below SmallNeutralFraction. Empty when none.
std::vector<std::string> Warnings(const ChemicalRecord& chemical, const PlantRecord& plant);

} // namespace modConditions
