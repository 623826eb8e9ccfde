// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records of one simulation: the chemical, the treatment plant with its tanks, the
// chemical's influent and effluent totals, and the general values of the run. Plain data in a
// fixed field order; every model number is single precision, every flag a 16-bit boolean with
// true = -1.

#include "model/ChemicalType.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

using VbBool = std::int16_t;
inline constexpr VbBool VbTrue = -1;
inline constexpr VbBool VbFalse = 0;

// Tank-type index, shared by TankRecord::Type and the five-element half-life and rate arrays.
enum TankType : std::int32_t {
    TankPrimary = 0,
    TankAeration = 1,
    TankSettling = 2,
    TankLagoonAerated = 3,     // "Lagoon - A"
    TankLagoonFacultative = 4, // "Lagoon - F"
    TankNotInUse = 5
};
inline constexpr int NumberOfTankTypes = 5;
inline constexpr int TankSlots = 5;

// Display names of the tank types 0..4, as plant grids and reports show them.
inline constexpr std::array<const char*, NumberOfTankTypes> TankTypeNames = {
    "Primary", "Aeration", "Settling", "Lagoon - A", "Lagoon - F"};

using TypeArray = std::array<float, NumberOfTankTypes>;

// An input that may be left empty; an empty one stands for its default.
using OptionalSingle = std::optional<float>;

// How a chemical of type 1 dissociates in water: ChemicalRecord::Dissociation.
enum DissociationKind : std::int32_t {
    DissociationNeutral = 0, // also when nothing is given
    DissociationAcid = 1,
    DissociationBase = 2
};

struct ChemicalRecord {
    float DataTemperature_C = 0;       // degrees C, temperature of the data and of the model
    TypeArray HalfLife_h{};            // h in 2000 mg/L MLSS per tank type; 1E+11 = no degradation
    float Kaw = 0;                     // air-water partition coefficient (input for type 2)
    float Kow = 0;                     // octanol-water partition coefficient, 10^logKow
    float Ksa = 0;                     // biosolids-air partition coefficient (input for type 3)
    float Ksw = 0;                     // biosolids-water partition coefficient (input for type 2)
    float Kwa = 0;                     // water-air partition coefficient (input for type 3)
    float logKow = 0;                  // input for type 1, -3 to 12
    float MolarMass = 0;               // g/mol
    std::string Name;                  // key of the Chemicals table
    float ReadyTestValue = 0;          // %, 0 to 100; -1 when half-lives are used
    std::int32_t Type = 0;             // the ChemicalType, 1, 2 or 3: which partitioning data
                                       // are given
    VbBool UseReadyTest = VbFalse;     // biodegradation given by a Ready Test result
    float VapourPressure = 0;          // Pa (type 1)
    float WaterSolubility_g = 0;       // g/m3 (type 1)
    TypeArray RateConstantBiomass_d{}; // 1/day
    TypeArray RateConstantBiomass_h{}; // 1/h
    float Temperature_K = 0;           // K
    TypeArray HalfLife_d{};            // days
    TypeArray HalfLifeBiomass_d{};     // days
    TypeArray HalfLifeBiomass_h{};     // h
    float HenrysLawConstant = 0;       // Pa.m3/mol (type 1)
    float MolarSolubility = 0;         // mol/m3 (type 1)
    float ZAir = 0;                    // mol/(m3.Pa); relative to water for type 2
    float ZWater = 0;
    float ZBiosolids = 0;
    // What identifies the chemical and where its values came from: free text that travels with
    // the chemical (table, documents, report) and is never computed with.
    std::string CAS;    // CAS Registry Number, "71-43-2"; "" when not known
    std::string SMILES; // structure as a SMILES string; "" when not known
    std::string Notes;
    // Source of each value the model reads: "measured, handbook p. 123", "estimated", "default".
    std::string SourceMolarMass, SourceWaterSolubility, SourceVapourPressure, SourceLogKow;
    std::string SourceKaw, SourceKsw, SourceKwa, SourceKsa;
    std::string SourceReadyTest; // of the Ready Test result
    std::string SourceHalfLife;  // of the five half-lives

    // Ionisation, measured sorption and the temperature of the data: every one may be left
    // empty, and a chemical that sets none of them (with a plant that sets no conditions) is
    // computed as it always was. The first four are for type 1 only; types 2 and 3 give their
    // coefficients as apparent values at the plant's pH.
    std::int32_t Dissociation = DissociationNeutral; // DissociationKind
    OptionalSingle pKa;                              // -2 to 16; needed by an acid or a base
    OptionalSingle IonLogDrop;   // log units the ion's Kow lies below the neutral species', 0 to 8;
                                 // empty means 3.5
    OptionalSingle SludgeKd_Lkg; // L/kg VSS at the plant's pH, above 0 up to 1E+9; empty: the
                                 // estimate 0.2 x Kow + 0.8
    OptionalSingle HenryEnthalpy_kJmol;         // kJ/mol, 0 to 150; empty means 40
    OptionalSingle BiodegradationTemperature_C; // degrees C of the half-lives or the Ready Test,
                                                // -5 to 60; empty: the data temperature
    // Sources of these values (the pKa's also covers the dissociation and the ion drop).
    std::string SourcePKa, SourceSludgeKd, SourceHenryEnthalpy, SourceBiodegradationTemperature;

    // Derived at the plant's conditions when the chemical or the plant sets one of the inputs
    // above; all zero otherwise.
    float PlantTemperature_K = 0;
    float NeutralFraction = 0;            // fn, share of the dissolved chemical that is neutral
    float HenrysLawConstantPlant = 0;     // Pa.m3/mol at the plant's temperature (type 1)
    float HenrysLawConstantEffective = 0; // that times fn (type 1)
    float DistributionRatio = 0;          // D = Kow (fn + (1 - fn) 10^-IonLogDrop) (type 1)
    TypeArray HalfLifePlant_h{};          // h in 2000 mg/L MLSS at the plant's temperature
};

// One tank of the line. Inputs first, then results. Streams are kept in the order
// Inflow, Outflow, Recycle (to the previous tank), Remove (wasted sludge), Returned (from the
// next tank).
struct TankRecord {
    float AerationRate = 0;           // m3/h of air; 0 when not aerated
    float Area = 0;                   // m2
    float Depth = 0;                  // m
    float BiosolidsFraction = 0;      // fraction of the tank volume taken by biosolids, 0..1
    float RecycleFlow = 0;            // fraction of the plant influent flow, 0..1
    float RemoveFlow = 0;             // fraction of the plant influent flow, 0..1
    float SludgeConc = 0;             // g/m3 VSS of recycled and wasted sludge
    std::int32_t Type = TankNotInUse; // tank-type index; 5 = slot not in use
    float OutflowVSSConc = 0;         // g/m3 VSS of the outflow
    VbBool UseAeration = VbFalse;
    VbBool UseRecycle = VbFalse;
    VbBool UseRemove = VbFalse;

    float Biodegradation_gh = 0, Biodegradation_molh = 0, Biodegradation_pct = 0;
    float BiosolidsRetentionTime_h = 0, BiosolidsRetentionTime_d = 0;
    float BiosolidsVolume = 0; // m3
    float Amount_g = 0, Amount_mol = 0;
    float ConcWater_gm3 = 0, ConcBiosolids_gm3 = 0, ConcTotal_gm3 = 0;
    float InflowConc_gm3 = 0, OutflowConc_gm3 = 0, RecycleConc_gm3 = 0, RemoveConc_gm3 = 0,
          ReturnedConc_gm3 = 0;
    float ConcWater_molm3 = 0, ConcBiosolids_molm3 = 0, ConcTotal_molm3 = 0;
    float InflowConc_molm3 = 0, OutflowConc_molm3 = 0, RecycleConc_molm3 = 0, RemoveConc_molm3 = 0,
          ReturnedConc_molm3 = 0;
    float InflowFlux_gh = 0, OutflowFlux_gh = 0, RecycleFlux_gh = 0, RemoveFlux_gh = 0,
          ReturnedFlux_gh = 0;
    float InflowFlux_molh = 0, OutflowFlux_molh = 0, RecycleFlux_molh = 0, RemoveFlux_molh = 0,
          ReturnedFlux_molh = 0;
    float DBiodegradation = 0; // mol/(Pa.h)
    float DInflow = 0, DOutflow = 0, DRecycle = 0, DRemove = 0, DReturned = 0;
    float DVolatilizationSurface = 0, DVolatilizationBubbles = 0, DVolatilization = 0;
    float Fugacity = 0; // Pa; for type 2 the aquivalence, mol/m3 (the water concentration)
    float HydraulicRetentionTime_h = 0, HydraulicRetentionTime_d = 0;
    float Losses_gh = 0, Losses_molh = 0, Losses_pct = 0;
    float SludgeRemoval_pct = 0;
    float Volatilization_gh = 0, Volatilization_molh = 0, Volatilization_pct = 0;
    float TankVolume = 0; // m3
    // g/m3
    float InflowVSSConc = 0, RecycleVSSConc = 0, RemoveVSSConc = 0, ReturnedVSSConc = 0;
    // g/h
    float InflowVSSFlow = 0, OutflowVSSFlow = 0, RecycleVSSFlow = 0, RemoveVSSFlow = 0,
          ReturnedVSSFlow = 0;
    // m3/h
    float InflowWaterFlow = 0, OutflowWaterFlow = 0, RecycleWaterFlow = 0, RemoveWaterFlow = 0,
          ReturnedWaterFlow = 0;
    float WaterVolume = 0; // m3
    // mol/(m3.Pa)
    float ZInflow = 0, ZOutflow = 0, ZRecycle = 0, ZRemove = 0, ZReturned = 0;
};

struct PlantRecord {
    float BiosolidsDensity = 0;     // kg/m3, set to 1000 at every Compute
    float MTCLiquid = 0;            // m/h
    float MTCGas = 0;               // m/h
    float MTCOverall = 0;           // m/h, water side
    std::string Name;               // key of the Systems table
    std::uint8_t NumberOfTanks = 0; // 1, 2 or 3
    float TotalLosses_gh = 0, TotalLosses_molh = 0, TotalLosses_pct = 0; // "Total Removed"
    std::array<TankRecord, TankSlots> Tanks{};
    float InfluentVSSConc = 0;         // g/m3
    float EffluentVSSConc = 0;         // g/m3
    float InfluentVSSFlow = 0;         // g/h
    float EffluentVSSFlow = 0;         // g/h
    float InfluentFlow = 0;            // m3/h
    float EffluentFlow = 0;            // m3/h
    std::uint8_t AeratedTankIndex = 0; // last aerated tank; 99 when none is aerated
    float AeratedBiosolidsVolume = 0;  // m3
    float AeratedBiosolidsRemoval = 0; // g/h
    float AeratedRetentionTime_h = 0, AeratedRetentionTime_d = 0;
    // Free text about the plant, never computed with: where it is, remarks, and where its data
    // came from.
    std::string Location;
    std::string Notes;
    std::string Source;
    // The conditions in the tanks, each optional: empty computes the plant at the chemical's
    // data temperature, at pH 7 and with a biodegradation temperature factor of 1.07 per degree.
    OptionalSingle WaterTemperature_C;  // degrees C of the mixed liquor, 0 to 40
    OptionalSingle pH;                  // 4 to 10
    OptionalSingle BiodegradationTheta; // factor per degree C, 1.00 to 1.15
};

inline constexpr std::uint8_t NoAeratedTank = 99;

struct MassBalanceTotals {
    float InflowChemConc_gm3 = 0; // entered in the chemical inflow dialog
    float InflowChemConc_molm3 = 0;
    float Influent_gh = 0, Influent_molh = 0, Influent_pct = 0;
    float Effluent_gh = 0, Effluent_molh = 0, Effluent_pct = 0;
};

struct GeneralValues {
    std::string VersionText;
    std::string CopyrightText;
    std::string VersionDate;
    // Unit signs, UTF-8 text of the Windows-1252 characters 176, 179, 178, 181 and 169.
    std::string DegreeSign, CubedSign, SquaredSign, MicroSign, CopyrightSign;
    ChemicalRecord WorkingChemical; // chemical as loaded from or prepared for the table
    PlantRecord PlantTableCopy;     // plant as loaded from or prepared for the table
    std::string Comments;
    std::chrono::year_month_day SimDate{}; // date of the last Compute
    std::string SimID;
    std::string SimTime; // time of the last Compute as the system's time text
    std::int32_t HelpTopic = 0;
    std::int32_t LastAnswer = 0;    // 1 OK, 2 Cancel
    TypeArray ReadyTestHalfLives{}; // h, the row of the last Ready Test lookup
    // Whether the simulation's chemical and plant equalled their stored rows (same name, same
    // inputs) when their dialogs' OK took them; false for an entry not in the database.
    bool ChemicalStored = false;
    bool PlantStored = false;
};
