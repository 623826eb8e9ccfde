// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record routines of modGeneral that need no Qt: clearing records, copying their input fields
// and telling how a chemical's Z values are expressed. The display helpers of modGeneral
// (shell/modGeneral.h) include this file, so callers reach both under one namespace.

#include "model/SimulationRecords.h"
#include "model/SimulationState.h"

// One number field of a tank, for tables of tank rows.
using TankField = float TankRecord::*;

namespace modGeneral {

// Every number zero, UseReadyTest false, Name empty, Type 1.
void ResetChemical(ChemicalRecord& chem);
// Every number zero, every flag false, Name empty, NumberOfTanks 0, every tank slot Type 5.
void ResetPlant(PlantRecord& plant);
// What the chemical dialog remembers between openings (the working chemical and its last
// accepted one) is forgotten; New Simulation calls it.
void ForgetChemicalEntry(SimulationState& state);
// The same for the plant dialog: PlantTableCopy and its last accepted plant.
void ForgetPlantEntry(SimulationState& state);
// Name, Type, MolarMass, DataTemperature_C; the partitioning inputs of the source's type;
// UseReadyTest; then ReadyTestValue, or the five half-lives; the optional inputs that the
// source's type and dissociation use (the others are left empty); and the chemical's texts (CAS,
// SMILES, notes, sources). Nothing else changes.
void CopyChemicalInputs(ChemicalRecord& destination, const ChemicalRecord& source);
// Name, NumberOfTanks, InfluentFlow, InfluentVSSConc, MTCGas, MTCLiquid, the twelve inputs of
// all five tank slots, the optional conditions (water temperature, pH, biodegradation theta) and
// the plant's texts (location, notes, source). Nothing else changes.
void CopyPlantInputs(PlantRecord& destination, const PlantRecord& source);
// The optional inputs alone, every one whatever the type: the dissociation and the fields of
// InputFields::ChemicalOptionalFields, or those of PlantOptionalFields.
void CopyOptionalInputs(ChemicalRecord& destination, const ChemicalRecord& source);
void CopyOptionalInputs(PlantRecord& destination, const PlantRecord& source);
// The texts alone: every field of InputFields::ChemicalTextFields or PlantTextFields.
void CopyChemicalTexts(ChemicalRecord& destination, const ChemicalRecord& source);
void CopyPlantTexts(PlantRecord& destination, const PlantRecord& source);

// A chemical given by its partition coefficients (type 2) is computed with Z values relative to
// water: its Z values have no unit, and a tank's fugacity is then its aquivalence, which equals
// the tank's water concentration in mol/m³. Every view, diagram, report and file names and
// labels these quantities through this routine and the captions built on it.
bool UsesAquivalence(const ChemicalRecord& chem);

} // namespace modGeneral
