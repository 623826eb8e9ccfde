// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every input of a chemical and of a treatment plant, once: its database column, the record
// member it fills, its unit, how sentences name it and the entry rule its value must follow.
// The record checks, the dialogs' entry check, the uncertainty spreads, the database schema and
// the table export and import all read their names and rules from here.

#include "model/EntryRule.h"
#include "model/SimulationRecords.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace InputFields {

// The plant table carries the tank columns of tanks 0, 1 and 2.
inline constexpr int StoredTanks = 3;

// Whose member a field is.
enum class Owner { Chemical, HalfLife, Plant, Tank };

// Which chemicals use an input by how their biodegradation is given.
enum class Biodegradation {
    Either,    // both ways
    ReadyTest, // a Ready Test result
    HalfLives  // five half-lives
};

// Which tanks use an input: every tank in use, or those with an option on.
enum class TankOption { None, Aeration, Recycle, Remove, RecycleOrRemove };

struct Field {
    const char* column; // database column; for a tank field its prefix, e.g. "Area (Tank "
    Owner owner;
    EntryRule rule;
    const char* caption; // how a sentence names it: "molar mass", "Primary half-life"
    const char* unit;    // with its leading blank, e.g. " g/mol"; "" for none
    float ChemicalRecord::*chemical = nullptr;
    float PlantRecord::*plant = nullptr;
    float TankRecord::*tank = nullptr;
    int halfLife = 0; // tank-type index of a half-life
    // The record member of a whole number (a type, a count) or of a yes/no choice.
    std::int32_t ChemicalRecord::*chemicalWhole = nullptr;
    VbBool ChemicalRecord::*chemicalFlag = nullptr;
    std::uint8_t PlantRecord::*plantCount = nullptr;
    std::int32_t TankRecord::*tankWhole = nullptr;
    VbBool TankRecord::*tankFlag = nullptr;
    // The record member of an optional number (ChemicalOptionalFields, PlantOptionalFields).
    OptionalSingle ChemicalRecord::*chemicalOptional = nullptr;
    OptionalSingle PlantRecord::*plantOptional = nullptr;

    // When the input applies. A chemical input: to the chemicals of one type (none: of every
    // type) and of one biodegradation choice.
    std::optional<ChemicalType> chemicalType = std::nullopt;
    Biodegradation biodegradation = Biodegradation::Either;
    // A tank input: to the tanks with this option on.
    TankOption option = TankOption::None;
    // A tank option itself: the plant dialog offers it from this tank of the line on (counted
    // from 0), and on an aerated tank only when withAeration is set.
    int firstTank = 0;
    bool withAeration = true;

    // An optional input (it may be left empty): what an empty one stands for, in words for the
    // dialogs and the help ("3.5", "the estimate from Kow", "the data temperature"), and as a
    // number when it is one.
    const char* emptyMeans = nullptr;
    std::optional<float> emptyValue = std::nullopt;
    // It applies to a chemical that is an acid or a base only (the pKa, the ion drop).
    bool ionised = false;
    // The database layout version that brought its column.
    int version = 1;

    // One of the optional inputs.
    bool isOptional() const { return emptyMeans != nullptr; }

    // "TEXT", "INTEGER" (whole numbers and flags, 0/1) or "REAL".
    const char* sqlType() const;
    // A number field of the records (not a name, type, count or flag).
    bool isNumber() const;
};

// The columns of "Chemicals" in file order, with indexes by name.
enum ChemicalColumn {
    ChemName,
    ChemType,
    ChemMolarMass,
    ChemDataTemperature,
    ChemWaterSolubility,
    ChemVapourPressure,
    ChemLogKow,
    ChemKaw,
    ChemKsw,
    ChemKwa,
    ChemKsa,
    ChemUseReadyTest,
    ChemReadyTestValue,
    ChemHalfLife, // the first of the five half-lives, by tank type
    ChemicalColumnCount = ChemHalfLife + NumberOfTankTypes
};
extern const std::array<Field, ChemicalColumnCount> ChemicalFields;

// The plant columns of "Systems" in file order.
enum PlantColumn {
    PlantName,
    PlantNumberOfTanks,
    PlantInfluentFlow,
    PlantInfluentVSSConc,
    PlantMTCLiquid,
    PlantMTCGas,
    PlantColumnCount
};
extern const std::array<Field, PlantColumnCount> PlantFields;

// The twelve columns of one tank, in file order: the prefix, then the tank index from 0, then ")".
enum TankColumn {
    TankTypeColumn,
    TankArea,
    TankDepth,
    TankOutflowVSSConc,
    TankUseAeration,
    TankAerationRate,
    TankBiosolidsFraction,
    TankUseRecycle,
    TankRecycleFlow,
    TankUseRemove,
    TankRemoveFlow,
    TankSludgeConc,
    TankColumnCount
};
extern const std::array<Field, TankColumnCount> TankFields;

// The optional inputs of a chemical, in file order: its ionisation, a measured sorption
// coefficient and the temperatures of its data. The table holds them from database version 3
// on, after the descriptive texts; every one may be empty (Field::emptyMeans says what that
// stands for), and the computation uses the chemical's conditions only when one of them or of
// the plant's (PlantOptionalFields) is given.
enum ChemicalOptionalColumn {
    ChemDissociation, // a whole number: 0 neutral (empty too), 1 acid, 2 base
    ChemPKa,
    ChemIonLogDrop,
    ChemSludgeKd,
    ChemHenryEnthalpy,
    ChemBiodegradationTemperature,
    ChemicalOptionalCount
};
extern const std::array<Field, ChemicalOptionalCount> ChemicalOptionalFields;

// The optional conditions of a plant: the water temperature, the pH and the temperature factor
// of biodegradation, in file order.
enum PlantOptionalColumn {
    PlantWaterTemperature,
    PlantPH,
    PlantBiodegradationTheta,
    PlantOptionalCount
};
extern const std::array<Field, PlantOptionalCount> PlantOptionalFields;

// The database layout version of the optional inputs and their sources.
inline constexpr int OptionalFieldsVersion = 3;

// The value of an optional number field in its record; nothing when it is empty.
OptionalSingle& OptionalIn(ChemicalRecord& chemical, const Field& field);
OptionalSingle OptionalIn(const ChemicalRecord& chemical, const Field& field);
OptionalSingle& OptionalIn(PlantRecord& plant, const Field& field);
OptionalSingle OptionalIn(const PlantRecord& plant, const Field& field);

// Whether the chemical sets one of the optional inputs that its type uses (a dissociation other
// than neutral counts), and whether the plant sets one of its conditions.
bool SetsOptionalInput(const ChemicalRecord& chemical);
bool SetsOptionalInput(const PlantRecord& plant);

// The column of one tank field: "Area (Tank 0)".
std::string TankColumnName(TankColumn column, int tank);

// What a chemical chose: its type (none when no type is chosen, or for a stored number other than
// 1, 2 or 3) and whether a Ready Test result gives its biodegradation (none when that is not
// known, as in a table row that lacks the choice). An input that depends on an unknown choice
// applies to none.
struct ChemicalChoice {
    std::optional<ChemicalType> type = std::nullopt;
    std::optional<bool> readyTest = std::nullopt;
    // Whether it is an acid or a base (a type 1 chemical's dissociation); the inputs of the ions
    // apply only then.
    bool ionised = false;
};
ChemicalChoice ChoiceOf(const ChemicalRecord& chemical);

// The options of one tank that decide which of its inputs apply.
struct TankOptions {
    bool aerated = false, recycles = false, removes = false;
};
// The options as the tank's flags are set.
TankOptions OptionsSet(const TankRecord& tank);
// The options that act, for the tank at this place of the line (from 0): an option set where
// the plant dialog does not offer it (see the option rows of TankFields: recycling from the
// second tank on, neither recycling nor sludge removal on an aerated tank) is off.
TankOptions OptionsInEffect(const TankRecord& tank, int index);

// Whether a chemical of this choice uses the input; true for an input that is not a chemical's.
bool AppliesTo(const Field& field, const ChemicalChoice& choice);
// Whether a tank with these options uses the input; true for an input that is not a tank's.
bool AppliesTo(const Field& field, const TankOptions& options);

// The chemical columns that the chemicals of this type alone use, in column order: the
// partitioning data that the type gives.
std::vector<ChemicalColumn> TypeColumns(ChemicalType type);

// The record's value of a number field (Field::isNumber) of its owner.
float& ValueIn(ChemicalRecord& chemical, const Field& field);
float ValueIn(const ChemicalRecord& chemical, const Field& field);
float& ValueIn(PlantRecord& plant, const Field& field);
float ValueIn(const PlantRecord& plant, const Field& field);
float& ValueIn(TankRecord& tank, const Field& field);
float ValueIn(const TankRecord& tank, const Field& field);

// The descriptive texts of a chemical or a plant: what identifies it, remarks, and where its
// values came from. The tables carry them from database version 2 on, after the number columns;
// the computation never reads them, and every one may be empty.
struct TextField {
    const char* column;  // database column, e.g. "Source(MolarMass)"
    const char* caption; // how a sentence or a label names it: "CAS number", "molar mass"
    std::string ChemicalRecord::*chemical = nullptr;
    std::string PlantRecord::*plant = nullptr;
    // A chemical's source text: the column whose value it tells the source of (the first
    // half-life for the five half-lives); -1 for the other texts.
    int sourceOf = -1;
    // A short label for lists and forms: "CAS number", "Log Kow", "Ksw", "Half-lives".
    const char* label = "";
    // The source of an optional input: its column of ChemicalOptionalFields; -1 for the others.
    int sourceOfOptional = -1;
    // The database layout version that brought its column.
    int version = 2;
};

// Longest descriptive text, in characters; a CAS number has its own form.
inline constexpr int MaxTextLength = 2000;

enum ChemicalTextColumn {
    ChemCAS,
    ChemSMILES,
    ChemNotes,
    ChemSourceFirst, // the first of the source texts, in the order of the values they document
    // The ten sources of the number inputs and the four of the optional inputs (pKa, measured
    // Kd, enthalpy, biodegradation temperature; from database version 3 on).
    ChemicalTextCount = ChemSourceFirst + 14
};
extern const std::array<TextField, ChemicalTextCount> ChemicalTextFields;

enum PlantTextColumn { PlantLocation, PlantNotes, PlantSource, PlantTextCount };
extern const std::array<TextField, PlantTextCount> PlantTextFields;

// The source text of the chemical column (ChemicalColumn); nullptr for a column without one
// (name, type, data temperature, the Ready Test choice). Every half-life shares one.
const TextField* SourceOf(int chemicalColumn);
// The source text of an optional input (ChemicalOptionalColumn); nullptr when it has none (the
// dissociation and the ion drop share the pKa's).
const TextField* SourceOfOptional(int optionalColumn);
// Whether the chemical's type and biodegradation choice use the value whose source f is; true
// for the texts that are not sources.
bool UsesSource(const ChemicalRecord& chem, const TextField& f);
bool UsesSource(const ChemicalChoice& choice, const TextField& f);

// A number input of a chemical and plant pair, with its tank resolved.
struct NumberInput {
    std::string name; // its database column, tank included: "Area (Tank 0)"
    const Field* field = nullptr;
    int tank = 0; // tank index of a tank field
    EntryRule rule = EntryRule::Any;
    Owner owner = Owner::Chemical;
    // The value in the records (of a number input; OptionalInputs have no such member).
    float& of(ChemicalRecord& chemical, PlantRecord& plant) const;
    float of(const ChemicalRecord& chemical, const PlantRecord& plant) const;
    // The value the computation uses, also of an optional input: an empty one reads as what it
    // stands for (EffectiveValue).
    float valueIn(const ChemicalRecord& chemical, const PlantRecord& plant) const;
    // Sets the value; an optional input is then given.
    void setIn(ChemicalRecord& chemical, PlantRecord& plant, float value) const;
};

// Every number input, in column order: the chemical's, the plant's, then the tank fields of the
// stored tanks 0, 1 and 2.
const std::vector<NumberInput>& NumberInputs();
std::optional<NumberInput> FindNumberInput(std::string_view name);
// The optional number inputs, the chemical's then the plant's (the dissociation, a choice, is not
// one of them).
const std::vector<NumberInput>& OptionalInputs();
std::optional<NumberInput> FindOptionalInput(std::string_view name);

// The value an optional number field of the chemical or the plant stands for: its own when
// given, otherwise its default (Field::emptyValue; an empty temperature stands for the
// chemical's data temperature). The measured Kd and the pKa have no default and read as 0 when
// empty.
float EffectiveValue(const ChemicalRecord& chemical, const PlantRecord& plant, const Field& field);

// A field's caption as a label begins: with a capital letter, but for a symbol written with a
// small one ("pKa", "pH", "log Kow").
std::string LabelOf(const Field& field);

// How the windows name a number input, with its unit: "Molar mass (g/mol)", "log Kow",
// "Half-life, aeration (h)", "Area, tank 1 (m²)" (tanks counted from 1 as the plant dialog
// counts them). Files keep the column name, which is read back.
std::string ShownName(const NumberInput& input);
// The shown name of the input with this column name; the name itself when there is none.
std::string ShownName(std::string_view name);

} // namespace InputFields
