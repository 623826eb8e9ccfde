// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steady-state fugacity computation of one chemical in a line of one to three tanks.

#include "model/Result.h"
#include "model/SimulationRecords.h"

#include <cmath>
#include <string>
#include <utility>

namespace modFendraCalcs {

// A computation succeeds or fails with one sentence saying which quantity of which tank could not
// be computed; no field of the records then holds a NaN or an infinity.

// Working context of one computation: collects the first failure. Every stored result goes
// through it so that a non-finite number never reaches a record.
class Calc {
public:
    // Rounds v to single precision and stores it; a non-finite v stores 0 and fails.
    void store(float& field, double v, const char* what, int tank = -1)
    {
        const float f = static_cast<float>(v);
        if (std::isfinite(f)) [[likely]] {
            field = f;
            return;
        }
        storeFailed(field, what, tank);
    }
    // a / b; a zero divisor fails with a sentence naming the quantity and returns 0.
    double divide(double a, double b, const char* what, int tank = -1)
    {
        if (b != 0) [[likely]]
            return a / b;
        return divideFailed(what, tank);
    }
    // The same, for a quotient the computation goes on with before anything is stored.
    double divideOnward(double a, double b, const char* what, int tank = -1)
    {
        return divide(a, b, what, tank);
    }
    // a / b of two singles in single precision, for a quotient stored as a single: the quotient
    // in double rounded to single is this same number (a double carries more than twice the
    // digits of a single), so the faster division changes no digit. A zero divisor fails as with
    // divide.
    float divideSingles(float a, float b, const char* what, int tank = -1)
    {
        if (b != 0) [[likely]]
            return a / b;
        return static_cast<float>(divideFailed(what, tank));
    }
    void fail(std::string message);
    bool ok() const { return m_result.ok(); }
    Result<> result() && { return std::move(m_result); }

private:
    // The failing paths, kept out of line so that the checks cost a compare on success.
    [[gnu::cold, gnu::noinline]] void storeFailed(float& field, const char* what, int tank);
    [[gnu::cold, gnu::noinline]] double divideFailed(const char* what, int tank);

    Result<> m_result;
};

// Sets the biosolids density to 1000 kg/m3, derives the chemical parameters and computes the
// plant. readyTestHalfLives receives the row of the Ready Test lookup when the chemical uses it.
// The chemical parameters are those at the plant's conditions (DeriveAtPlantConditions) when the
// chemical or the plant sets an optional input (modConditions::InUse), otherwise those of
// DeriveChemicalParameters.
Result<> ComputeSimulation(ChemicalRecord& chem, PlantRecord& plant, MassBalanceTotals& totals,
                           TypeArray& readyTestHalfLives);

// Temperature, partition coefficients, Z values, half-lives and rate constants.
void DeriveChemicalParameters(Calc& calc, ChemicalRecord& chem, TypeArray& readyTestHalfLives);
// The same at the plant's water temperature and pH (modConditions): the Henry's law constant at
// the plant, the neutral fraction, the effective Henry's law constant and distribution ratio or
// the measured Kd (type 1), the air-water partition at the plant (types 2 and 3), and the rate
// constants from the half-lives at the plant. It also fills PlantTemperature_K,
// NeutralFraction, the Henry's law constants at the plant, DistributionRatio and
// HalfLifePlant_h.
void DeriveAtPlantConditions(Calc& calc, ChemicalRecord& chem, const PlantRecord& plant,
                             TypeArray& readyTestHalfLives);

// Stores the Ready Test value in the record and fills readyTestHalfLives with the table row
// (hours) chosen by it: at least 70, at least 40, at least 20, otherwise.
void ApplyReadyTest(float readyTestValue, ChemicalRecord& chem, TypeArray& readyTestHalfLives);
// The table row alone, for showing estimates without touching a record.
TypeArray ReadyTestRow(float readyTestValue);

// The plant side: flows, volumes, solids, retention times, then the chemical mass balance.
void ComputePlant(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant,
                  MassBalanceTotals& totals);

void ComputeVolumes(Calc& calc, PlantRecord& plant);
void ComputeWaterFlows(Calc& calc, PlantRecord& plant);
void ComputeVSSFlows(Calc& calc, PlantRecord& plant);
void ComputeVSSConcentrations(Calc& calc, PlantRecord& plant);
void ComputeRetentionTimes(Calc& calc, PlantRecord& plant);
void ComputeInfluentLoad(Calc& calc, const ChemicalRecord& chem, const PlantRecord& plant,
                         MassBalanceTotals& totals);
void ComputeDValues(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant);
void SolveFugacities(Calc& calc, PlantRecord& plant, const MassBalanceTotals& totals);
void ComputeStreamConcentrations(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant,
                                 const MassBalanceTotals& totals);
void ComputeRemoval(Calc& calc, const ChemicalRecord& chem, PlantRecord& plant,
                    const MassBalanceTotals& totals);
void ComputeEffluentTotals(Calc& calc, const PlantRecord& plant, MassBalanceTotals& totals);

// Fails on any negative water or VSS stream or volume, with the stream and its tank.
void CheckStreams(Calc& calc, const PlantRecord& plant);
// Fails when a removal share or the effluent share lies outside 0 to 100 %; a share just outside
// by rounding is put on the bound.
void CheckShares(Calc& calc, PlantRecord& plant, MassBalanceTotals& totals);

} // namespace modFendraCalcs
