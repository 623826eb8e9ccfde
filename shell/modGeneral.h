#pragma once
// Record helpers shared by the dialogs: clearing records and copying their input fields.

#include "SimulationRecords.h"
#include "SimulationState.h"

#include <QString>

// One number field of a tank, for tables of tank rows.
using TankField = float TankRecord::*;

namespace modGeneral {

// The banded display form of a computed number (see NumberText::FormatForDisplay).
QString FormatForDisplay(double value);

// Every number zero, UseReadyTest false, Name empty, Type 1.
void ResetChemical(ChemicalRecord& chem);
// Every number zero, every flag false, Name empty, NumberOfTanks 0, every tank slot Type 5.
void ResetPlant(PlantRecord& plant);
// What the chemical dialog remembers between openings (the working chemical and its last
// accepted one) is forgotten; New Simulation and the dialog's Cancel call it.
void ForgetChemicalEntry(SimulationState& state);
// The same for the plant dialog: PlantTableCopy and its last accepted plant.
void ForgetPlantEntry(SimulationState& state);
// SimDate and SimTime: today and now, as a computation is stamped.
void StampDateAndTime(GeneralValues& general);
// Name, Type, MolarMass, DataTemperature_C; the partitioning inputs of the source's type;
// UseReadyTest; then ReadyTestValue, or the five half-lives. Nothing else changes.
void CopyChemicalInputs(ChemicalRecord& destination, const ChemicalRecord& source);
// The version texts of this release: VersionText, VersionDate, CopyrightText.
void SetVersionTexts(GeneralValues& general);
// The unit signs: degree, superscript three and two, micro and copyright.
void SetUnitSigns(GeneralValues& general);
// A unit sign as the records carry it, or the character itself where they carry none yet (for
// example in a computation that never passed through the main window).
QString UnitSign(const std::string& stored, char16_t sign);

// A chemical given by its partition coefficients (type 2) is computed with Z values relative to
// water: its Z values have no unit, and a tank's fugacity is then its aquivalence, which equals
// the tank's water concentration in mol/m³. Every view, diagram, report and file names and
// labels these quantities through the routines below.
bool UsesAquivalence(const ChemicalRecord& chem);
// "Aquivalence" or "Fugacity".
QString FugacityCaption(const ChemicalRecord& chem);
// "mol/m³" for the aquivalence, "Pa" for the fugacity.
QString FugacityUnit(const ChemicalRecord& chem, const GeneralValues& general);
// "unitless" for relative Z values; otherUnit (the place's own spelling of mol/(Pa.m³)) else.
QString ZValueUnit(const ChemicalRecord& chem, const QString& otherUnit);

// Name, NumberOfTanks, InfluentFlow, InfluentVSSConc, MTCGas, MTCLiquid and the twelve inputs
// of all five tank slots. Nothing else changes.
void CopyPlantInputs(PlantRecord& destination, const PlantRecord& source);

} // namespace modGeneral
