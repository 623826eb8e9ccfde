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

// The column of one tank field: "Area (Tank 0)".
std::string TankColumnName(TankColumn column, int tank);

// What a chemical chose: its type (none when no type is chosen, or for a stored number other than
// 1, 2 or 3) and whether a Ready Test result gives its biodegradation (none when that is not
// known, as in a table row that lacks the choice). An input that depends on an unknown choice
// applies to none.
struct ChemicalChoice {
    std::optional<ChemicalType> type = std::nullopt;
    std::optional<bool> readyTest = std::nullopt;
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
};

// Longest descriptive text, in characters; a CAS number has its own form.
inline constexpr int MaxTextLength = 2000;

enum ChemicalTextColumn {
    ChemCAS,
    ChemSMILES,
    ChemNotes,
    ChemSourceFirst, // the first of the source texts, in the order of the values they document
    ChemicalTextCount = ChemSourceFirst + 10
};
extern const std::array<TextField, ChemicalTextCount> ChemicalTextFields;

enum PlantTextColumn { PlantLocation, PlantNotes, PlantSource, PlantTextCount };
extern const std::array<TextField, PlantTextCount> PlantTextFields;

// The source text of the chemical column (ChemicalColumn); nullptr for a column without one
// (name, type, data temperature, the Ready Test choice). Every half-life shares one.
const TextField* SourceOf(int chemicalColumn);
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
    // The value in the records.
    float& of(ChemicalRecord& chemical, PlantRecord& plant) const;
    float of(const ChemicalRecord& chemical, const PlantRecord& plant) const;
};

// Every number input, in column order: the chemical's, the plant's, then the tank fields of the
// stored tanks 0, 1 and 2.
const std::vector<NumberInput>& NumberInputs();
std::optional<NumberInput> FindNumberInput(std::string_view name);

// How the windows name a number input, with its unit: "Molar mass (g/mol)", "log Kow",
// "Half-life, aeration (h)", "Area, tank 1 (m²)" (tanks counted from 1 as the plant dialog
// counts them). Files keep the column name, which is read back.
std::string ShownName(const NumberInput& input);
// The shown name of the input with this column name; the name itself when there is none.
std::string ShownName(std::string_view name);

} // namespace InputFields
