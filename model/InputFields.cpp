// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/InputFields.h"

namespace InputFields {

namespace {

constexpr const char* HalfLifeColumns[NumberOfTankTypes] = {
    "HalfLife_h(Primary)", "HalfLife_h(Aeration)", "HalfLife_h(Settling)",
    "HalfLife_h(LagoonAerated)", "HalfLife_h(LagoonFacultative)"};
// The half-life labels of the chemical dialog, by tank type.
constexpr const char* HalfLifeCaptions[NumberOfTankTypes] = {
    "Primary half-life", "Aeration half-life", "Settling half-life", "Aerated Lagoon half-life",
    "Facultative Lagoon half-life"};

// How the windows name a half-life after its tank type.
constexpr const char* HalfLifeQualifiers[NumberOfTankTypes] = {
    "primary", "aeration", "settling", "aerated lagoon", "facultative lagoon"};

Field chemical(const char* column, EntryRule rule, const char* caption, const char* unit,
               float ChemicalRecord::*member = nullptr)
{
    return {column, Owner::Chemical, rule, caption, unit, member};
}

Field halfLife(int type)
{
    Field f{HalfLifeColumns[type], Owner::HalfLife, EntryRule::Positive, HalfLifeCaptions[type],
            " h"};
    f.halfLife = type;
    f.biodegradation = Biodegradation::HalfLives;
    return f;
}

// The record member of a whole number or a yes/no field.
Field member(std::int32_t ChemicalRecord::*m, Field f)
{
    f.chemicalWhole = m;
    return f;
}
Field member(VbBool ChemicalRecord::*m, Field f)
{
    f.chemicalFlag = m;
    return f;
}
Field member(std::uint8_t PlantRecord::*m, Field f)
{
    f.plantCount = m;
    return f;
}
Field member(std::int32_t TankRecord::*m, Field f)
{
    f.tankWhole = m;
    return f;
}
Field member(VbBool TankRecord::*m, Field f)
{
    f.tankFlag = m;
    return f;
}

// A chemical input that the chemicals of one type alone use.
Field ofType(ChemicalType type, Field f)
{
    f.chemicalType = type;
    return f;
}

// A chemical input of one biodegradation choice.
Field by(Biodegradation choice, Field f)
{
    f.biodegradation = choice;
    return f;
}

Field plant(const char* column, EntryRule rule, const char* caption, const char* unit,
            float PlantRecord::*member = nullptr)
{
    Field f{column, Owner::Plant, rule, caption, unit};
    f.plant = member;
    return f;
}

Field tank(const char* prefix, EntryRule rule, const char* caption, const char* unit,
           float TankRecord::*member = nullptr)
{
    Field f{prefix, Owner::Tank, rule, caption, unit};
    f.tank = member;
    return f;
}

// A tank input of the tanks with the option on.
Field when(TankOption option, Field f)
{
    f.option = option;
    return f;
}

// A tank option that the plant dialog offers from firstTank on, and on an aerated tank only
// withAeration.
Field offered(int firstTank, bool withAeration, Field f)
{
    f.firstTank = firstTank;
    f.withAeration = withAeration;
    return f;
}

// An optional input of the chemical or the plant: emptyMeans says what an empty one stands for,
// emptyValue the number when it is one.
Field optionalChemical(const char* column, EntryRule rule, const char* caption, const char* unit,
                       OptionalSingle ChemicalRecord::*member, const char* emptyMeans,
                       std::optional<float> emptyValue = std::nullopt)
{
    Field f{column, Owner::Chemical, rule, caption, unit};
    f.chemicalOptional = member;
    f.emptyMeans = emptyMeans;
    f.emptyValue = emptyValue;
    f.version = OptionalFieldsVersion;
    return f;
}

Field optionalPlant(const char* column, EntryRule rule, const char* caption, const char* unit,
                    OptionalSingle PlantRecord::*member, const char* emptyMeans,
                    std::optional<float> emptyValue = std::nullopt)
{
    Field f{column, Owner::Plant, rule, caption, unit};
    f.plantOptional = member;
    f.emptyMeans = emptyMeans;
    f.emptyValue = emptyValue;
    f.version = OptionalFieldsVersion;
    return f;
}

// An input of the ions: of an acid or a base only.
Field ofIons(Field f)
{
    f.ionised = true;
    return f;
}

} // namespace

const std::array<Field, ChemicalColumnCount> ChemicalFields = {
    chemical("Name", EntryRule::Text, "name", ""),
    member(&ChemicalRecord::Type, chemical("Type", EntryRule::WholeNumber, "chemical type", "")),
    chemical("MolarMass", EntryRule::Positive, "molar mass", " g/mol", &ChemicalRecord::MolarMass),
    chemical("DataTemperature_C", EntryRule::AboveAbsoluteZero, "data temperature", " \u00B0C",
             &ChemicalRecord::DataTemperature_C),
    ofType(ChemicalType::Properties,
           chemical("WaterSolubility_g", EntryRule::Positive, "water solubility", " g/m\u00B3",
                    &ChemicalRecord::WaterSolubility_g)),
    ofType(ChemicalType::Properties,
           chemical("VapourPressure", EntryRule::Positive, "vapour pressure", " Pa",
                    &ChemicalRecord::VapourPressure)),
    ofType(ChemicalType::Properties,
           chemical("logKow", EntryRule::LogKow, "log Kow", "", &ChemicalRecord::logKow)),
    ofType(ChemicalType::RelativeToWater,
           chemical("Kaw", EntryRule::NonNegative, "air-water partition coefficient", "",
                    &ChemicalRecord::Kaw)),
    ofType(ChemicalType::RelativeToWater,
           chemical("Ksw", EntryRule::Positive, "solids-water partition coefficient", "",
                    &ChemicalRecord::Ksw)),
    ofType(ChemicalType::RelativeToAir,
           chemical("Kwa", EntryRule::NonNegative, "water-air partition coefficient", "",
                    &ChemicalRecord::Kwa)),
    ofType(ChemicalType::RelativeToAir,
           chemical("Ksa", EntryRule::Positive, "solids-air partition coefficient", "",
                    &ChemicalRecord::Ksa)),
    member(&ChemicalRecord::UseReadyTest,
           chemical("UseReadyTest", EntryRule::Flag, "Ready Test choice", "")),
    by(Biodegradation::ReadyTest,
       chemical("ReadyTestValue", EntryRule::Percent, "Ready Test result", " %",
                &ChemicalRecord::ReadyTestValue)),
    halfLife(0),
    halfLife(1),
    halfLife(2),
    halfLife(3),
    halfLife(4),
};

const std::array<Field, PlantColumnCount> PlantFields = {
    plant("Name", EntryRule::Text, "name", ""),
    member(&PlantRecord::NumberOfTanks,
           plant("Number of Tanks", EntryRule::WholeNumber, "number of tanks", "")),
    plant("Influent Flow", EntryRule::Positive, "total influent flow", " m\u00B3/h",
          &PlantRecord::InfluentFlow),
    plant("Influent VSS Conc", EntryRule::NonNegative, "influent VSS concentration", " g/m\u00B3",
          &PlantRecord::InfluentVSSConc),
    plant("MTC Liquid", EntryRule::NonNegative, "liquid-phase mass transfer coefficient", " m/h",
          &PlantRecord::MTCLiquid),
    plant("MTC Gas", EntryRule::NonNegative, "gas-phase mass transfer coefficient", " m/h",
          &PlantRecord::MTCGas),
};

const std::array<Field, TankColumnCount> TankFields = {
    member(&TankRecord::Type, tank("Type (Tank ", EntryRule::WholeNumber, "tank type", "")),
    tank("Area (Tank ", EntryRule::Positive, "area", " m\u00B2", &TankRecord::Area),
    tank("Depth (Tank ", EntryRule::Positive, "depth", " m", &TankRecord::Depth),
    tank("Outflow VSS Conc (Tank ", EntryRule::Positive, "outflow VSS concentration", " g/m\u00B3",
         &TankRecord::OutflowVSSConc),
    member(&TankRecord::UseAeration,
           tank("useAeration (Tank ", EntryRule::Flag, "aeration choice", "")),
    when(TankOption::Aeration, tank("Aeration Rate (Tank ", EntryRule::Positive, "aeration rate",
                                    " m\u00B3/h", &TankRecord::AerationRate)),
    tank("Biosolids Fraction (Tank ", EntryRule::Fraction, "biomass fraction of VSS", "",
         &TankRecord::BiosolidsFraction),
    // Recycling returns sludge to the tank before; an aerated tank neither recycles nor removes.
    offered(1, false,
            member(&TankRecord::UseRecycle,
                   tank("useRecycle (Tank ", EntryRule::Flag, "recycle choice", ""))),
    when(TankOption::Recycle, tank("Recycle Flow (Tank ", EntryRule::PositiveFraction,
                                   "recycled fraction", "", &TankRecord::RecycleFlow)),
    offered(0, false,
            member(&TankRecord::UseRemove,
                   tank("useRemove (Tank ", EntryRule::Flag, "sludge removal choice", ""))),
    when(TankOption::Remove, tank("Remove Flow (Tank ", EntryRule::PositiveFraction,
                                  "removed fraction", "", &TankRecord::RemoveFlow)),
    when(TankOption::RecycleOrRemove,
         tank("Sludge Conc (Tank ", EntryRule::Positive, "sludge VSS concentration", " g/m\u00B3",
              &TankRecord::SludgeConc)),
};

const std::array<Field, ChemicalOptionalCount> ChemicalOptionalFields = {
    [] {
        Field f =
            ofType(ChemicalType::Properties,
                   member(&ChemicalRecord::Dissociation,
                          chemical("Dissociation", EntryRule::WholeNumber, "dissociation", "")));
        f.emptyMeans = "neutral";
        f.emptyValue = float(DissociationNeutral);
        f.version = OptionalFieldsVersion;
        return f;
    }(),
    ofIons(ofType(ChemicalType::Properties,
                  optionalChemical("pKa", EntryRule::PKa, "pKa", "", &ChemicalRecord::pKa,
                                   "required for an acid or a base"))),
    ofIons(ofType(ChemicalType::Properties,
                  optionalChemical("IonLogDrop", EntryRule::IonLogDrop, "ion log drop",
                                   " log units", &ChemicalRecord::IonLogDrop, "3.5", 3.5f))),
    ofType(ChemicalType::Properties,
           optionalChemical("SludgeKd_Lkg", EntryRule::SludgeKd, "measured sludge Kd", " L/kg",
                            &ChemicalRecord::SludgeKd_Lkg, "the estimate 0.2 Kow + 0.8")),
    optionalChemical("HenryEnthalpy_kJmol", EntryRule::Enthalpy,
                     "enthalpy of the Henry's law constant", " kJ/mol",
                     &ChemicalRecord::HenryEnthalpy_kJmol, "40", 40.0f),
    optionalChemical("BiodegradationTemperature_C", EntryRule::BiodegradationTemperature,
                     "biodegradation temperature", " \u00B0C",
                     &ChemicalRecord::BiodegradationTemperature_C, "the data temperature"),
};

const std::array<Field, PlantOptionalCount> PlantOptionalFields = {
    optionalPlant("Water Temperature", EntryRule::WaterTemperature, "water temperature", " \u00B0C",
                  &PlantRecord::WaterTemperature_C, "the chemical's data temperature"),
    optionalPlant("pH", EntryRule::PH, "pH", "", &PlantRecord::pH, "7", 7.0f),
    optionalPlant("Biodegradation Theta", EntryRule::Theta, "biodegradation temperature factor",
                  " per \u00B0C", &PlantRecord::BiodegradationTheta, "1.07", 1.07f),
};

namespace {

TextField chemicalText(const char* column, const char* caption, const char* label,
                       std::string ChemicalRecord::*member, int sourceOf = -1)
{
    TextField f{column, caption, member};
    f.sourceOf = sourceOf;
    f.label = label;
    return f;
}

// The source of an optional input of the chemical.
TextField optionalSource(const char* column, const char* caption, const char* label,
                         std::string ChemicalRecord::*member, int optionalColumn)
{
    TextField f{column, caption, member};
    f.label = label;
    f.sourceOfOptional = optionalColumn;
    f.version = OptionalFieldsVersion;
    return f;
}

TextField plantText(const char* column, const char* caption, const char* label,
                    std::string PlantRecord::*member)
{
    TextField f{column, caption};
    f.plant = member;
    f.label = label;
    return f;
}

} // namespace

const std::array<TextField, ChemicalTextCount> ChemicalTextFields = {
    chemicalText("CAS", "CAS number", "CAS number", &ChemicalRecord::CAS),
    chemicalText("SMILES", "SMILES", "SMILES", &ChemicalRecord::SMILES),
    chemicalText("Notes", "notes", "Notes", &ChemicalRecord::Notes),
    chemicalText("Source(MolarMass)", "molar mass", "Molar mass", &ChemicalRecord::SourceMolarMass,
                 ChemMolarMass),
    chemicalText("Source(WaterSolubility_g)", "water solubility", "Water solubility",
                 &ChemicalRecord::SourceWaterSolubility, ChemWaterSolubility),
    chemicalText("Source(VapourPressure)", "vapour pressure", "Vapour pressure",
                 &ChemicalRecord::SourceVapourPressure, ChemVapourPressure),
    chemicalText("Source(logKow)", "log Kow", "Log Kow", &ChemicalRecord::SourceLogKow, ChemLogKow),
    chemicalText("Source(Kaw)", "air-water partition coefficient", "Kaw",
                 &ChemicalRecord::SourceKaw, ChemKaw),
    chemicalText("Source(Ksw)", "solids-water partition coefficient", "Ksw",
                 &ChemicalRecord::SourceKsw, ChemKsw),
    chemicalText("Source(Kwa)", "water-air partition coefficient", "Kwa",
                 &ChemicalRecord::SourceKwa, ChemKwa),
    chemicalText("Source(Ksa)", "solids-air partition coefficient", "Ksa",
                 &ChemicalRecord::SourceKsa, ChemKsa),
    optionalSource("Source(pKa)", "pKa and dissociation", "pKa", &ChemicalRecord::SourcePKa,
                   ChemPKa),
    optionalSource("Source(SludgeKd_Lkg)", "measured sludge Kd", "Sludge Kd",
                   &ChemicalRecord::SourceSludgeKd, ChemSludgeKd),
    optionalSource("Source(HenryEnthalpy_kJmol)", "enthalpy of the Henry's law constant",
                   "Henry enthalpy", &ChemicalRecord::SourceHenryEnthalpy, ChemHenryEnthalpy),
    optionalSource("Source(BiodegradationTemperature_C)", "biodegradation temperature",
                   "Biodegradation temperature", &ChemicalRecord::SourceBiodegradationTemperature,
                   ChemBiodegradationTemperature),
    chemicalText("Source(ReadyTestValue)", "Ready Test result", "Ready Test",
                 &ChemicalRecord::SourceReadyTest, ChemReadyTestValue),
    chemicalText("Source(HalfLife_h)", "half-lives", "Half-lives", &ChemicalRecord::SourceHalfLife,
                 ChemHalfLife),
};

const std::array<TextField, PlantTextCount> PlantTextFields = {
    plantText("Location", "location", "Location", &PlantRecord::Location),
    plantText("Notes", "notes", "Notes", &PlantRecord::Notes),
    plantText("Source", "source", "Source", &PlantRecord::Source),
};

const TextField* SourceOf(int chemicalColumn)
{
    const int column = chemicalColumn >= ChemHalfLife && chemicalColumn < ChemicalColumnCount
                           ? int(ChemHalfLife)
                           : chemicalColumn;
    for (const TextField& f : ChemicalTextFields)
        if (f.sourceOf >= 0 && f.sourceOf == column)
            return &f;
    return nullptr;
}

bool UsesSource(const ChemicalRecord& chem, const TextField& f)
{
    return UsesSource(ChoiceOf(chem), f);
}

const TextField* SourceOfOptional(int optionalColumn)
{
    // The pKa's source also tells where the dissociation and the ion drop came from.
    if (optionalColumn == ChemDissociation || optionalColumn == ChemIonLogDrop)
        optionalColumn = ChemPKa;
    for (const TextField& f : ChemicalTextFields)
        if (f.sourceOfOptional >= 0 && f.sourceOfOptional == optionalColumn)
            return &f;
    return nullptr;
}

bool UsesSource(const ChemicalChoice& choice, const TextField& f)
{
    // The pKa's source goes with the dissociation, which every type 1 chemical states.
    if (f.sourceOfOptional >= 0)
        return AppliesTo(ChemicalOptionalFields[std::size_t(f.sourceOfOptional)],
                         ChemicalChoice{choice.type, choice.readyTest, true});
    return f.sourceOf < 0 || AppliesTo(ChemicalFields[std::size_t(f.sourceOf)], choice);
}

ChemicalChoice ChoiceOf(const ChemicalRecord& chemical)
{
    const std::optional<ChemicalType> type = ChemicalTypeOf(chemical.Type);
    const bool ionised =
        type == ChemicalType::Properties &&
        (chemical.Dissociation == DissociationAcid || chemical.Dissociation == DissociationBase);
    return {type, on(chemical.UseReadyTest), ionised};
}

TankOptions OptionsSet(const TankRecord& tank)
{
    return {on(tank.UseAeration), on(tank.UseRecycle), on(tank.UseRemove)};
}

TankOptions OptionsInEffect(const TankRecord& tank, int index)
{
    TankOptions options = OptionsSet(tank);
    const auto offered = [&](TankColumn option) {
        const Field& f = TankFields[option];
        return index >= f.firstTank && (f.withAeration || !options.aerated);
    };
    options.recycles = options.recycles && offered(TankUseRecycle);
    options.removes = options.removes && offered(TankUseRemove);
    return options;
}

bool AppliesTo(const Field& field, const ChemicalChoice& choice)
{
    if (field.chemicalType && field.chemicalType != choice.type)
        return false;
    if (field.ionised && !choice.ionised)
        return false;
    switch (field.biodegradation) {
    case Biodegradation::Either:
        return true;
    case Biodegradation::ReadyTest:
        return choice.readyTest == true;
    case Biodegradation::HalfLives:
        return choice.readyTest == false;
    }
    return true;
}

bool AppliesTo(const Field& field, const TankOptions& options)
{
    switch (field.option) {
    case TankOption::None:
        return true;
    case TankOption::Aeration:
        return options.aerated;
    case TankOption::Recycle:
        return options.recycles;
    case TankOption::Remove:
        return options.removes;
    case TankOption::RecycleOrRemove:
        return options.recycles || options.removes;
    }
    return true;
}

std::vector<ChemicalColumn> TypeColumns(ChemicalType type)
{
    std::vector<ChemicalColumn> columns;
    for (int c = 0; c < ChemicalColumnCount; ++c)
        if (ChemicalFields[std::size_t(c)].chemicalType == type)
            columns.push_back(ChemicalColumn(c));
    return columns;
}

float& ValueIn(ChemicalRecord& chemical, const Field& field)
{
    if (field.owner == Owner::HalfLife)
        return chemical.HalfLife_h[static_cast<std::size_t>(field.halfLife)];
    return chemical.*field.chemical;
}

float ValueIn(const ChemicalRecord& chemical, const Field& field)
{
    return ValueIn(const_cast<ChemicalRecord&>(chemical), field);
}

float& ValueIn(PlantRecord& plant, const Field& field)
{
    return plant.*field.plant;
}

float ValueIn(const PlantRecord& plant, const Field& field)
{
    return plant.*field.plant;
}

float& ValueIn(TankRecord& tank, const Field& field)
{
    return tank.*field.tank;
}

float ValueIn(const TankRecord& tank, const Field& field)
{
    return tank.*field.tank;
}

OptionalSingle& OptionalIn(ChemicalRecord& chemical, const Field& field)
{
    return chemical.*field.chemicalOptional;
}

OptionalSingle OptionalIn(const ChemicalRecord& chemical, const Field& field)
{
    return chemical.*field.chemicalOptional;
}

OptionalSingle& OptionalIn(PlantRecord& plant, const Field& field)
{
    return plant.*field.plantOptional;
}

OptionalSingle OptionalIn(const PlantRecord& plant, const Field& field)
{
    return plant.*field.plantOptional;
}

bool SetsOptionalInput(const ChemicalRecord& chemical)
{
    const ChemicalChoice choice = ChoiceOf(chemical);
    for (const Field& f : ChemicalOptionalFields) {
        if (!AppliesTo(f, choice))
            continue;
        if (f.chemicalOptional ? OptionalIn(chemical, f).has_value()
                               : chemical.*f.chemicalWhole != DissociationNeutral)
            return true;
    }
    return false;
}

bool SetsOptionalInput(const PlantRecord& plant)
{
    for (const Field& f : PlantOptionalFields)
        if (OptionalIn(plant, f))
            return true;
    return false;
}

float EffectiveValue(const ChemicalRecord& chemical, const PlantRecord& plant, const Field& field)
{
    const OptionalSingle given =
        field.owner == Owner::Plant ? OptionalIn(plant, field) : OptionalIn(chemical, field);
    if (given)
        return *given;
    if (field.emptyValue)
        return *field.emptyValue;
    const bool temperature = field.rule == EntryRule::BiodegradationTemperature ||
                             field.rule == EntryRule::WaterTemperature;
    return temperature ? chemical.DataTemperature_C : 0.0f;
}

const char* Field::sqlType() const
{
    switch (rule) {
    case EntryRule::Text:
        return "TEXT";
    case EntryRule::WholeNumber:
    case EntryRule::Flag:
        return "INTEGER";
    default:
        return "REAL";
    }
}

bool Field::isNumber() const
{
    return rule != EntryRule::Text && rule != EntryRule::WholeNumber && rule != EntryRule::Flag;
}

std::string TankColumnName(TankColumn column, int tank)
{
    return std::string(TankFields[column].column) + std::to_string(tank) + ")";
}

float& NumberInput::of(ChemicalRecord& chemical, PlantRecord& plant) const
{
    switch (field->owner) {
    case Owner::Chemical:
    case Owner::HalfLife:
        return ValueIn(chemical, *field);
    case Owner::Plant:
        return ValueIn(plant, *field);
    case Owner::Tank:
        break;
    }
    return ValueIn(plant.Tanks[static_cast<std::size_t>(tank)], *field);
}

float NumberInput::of(const ChemicalRecord& chemical, const PlantRecord& plant) const
{
    return of(const_cast<ChemicalRecord&>(chemical), const_cast<PlantRecord&>(plant));
}

float NumberInput::valueIn(const ChemicalRecord& chemical, const PlantRecord& plant) const
{
    if (field && field->isOptional())
        return EffectiveValue(chemical, plant, *field);
    return of(chemical, plant);
}

void NumberInput::setIn(ChemicalRecord& chemical, PlantRecord& plant, float value) const
{
    if (field && field->chemicalOptional)
        OptionalIn(chemical, *field) = value;
    else if (field && field->plantOptional)
        OptionalIn(plant, *field) = value;
    else
        of(chemical, plant) = value;
}

const std::vector<NumberInput>& NumberInputs()
{
    // Built once from the constant tables; it never changes afterwards.
    static const std::vector<NumberInput> inputs = [] {
        std::vector<NumberInput> all;
        for (const Field& f : ChemicalFields)
            if (f.isNumber())
                all.push_back({f.column, &f, 0, f.rule, f.owner});
        for (const Field& f : PlantFields)
            if (f.isNumber())
                all.push_back({f.column, &f, 0, f.rule, f.owner});
        for (int t = 0; t < StoredTanks; ++t)
            for (int c = 0; c < TankColumnCount; ++c)
                if (TankFields[c].isNumber())
                    all.push_back({TankColumnName(TankColumn(c), t), &TankFields[c], t,
                                   TankFields[c].rule, Owner::Tank});
        return all;
    }();
    return inputs;
}

std::optional<NumberInput> FindNumberInput(std::string_view name)
{
    for (const NumberInput& input : NumberInputs())
        if (input.name == name)
            return input;
    return std::nullopt;
}

const std::vector<NumberInput>& OptionalInputs()
{
    // Built once from the constant tables; it never changes afterwards.
    static const std::vector<NumberInput> inputs = [] {
        std::vector<NumberInput> all;
        for (const Field& f : ChemicalOptionalFields)
            if (f.chemicalOptional)
                all.push_back({f.column, &f, 0, f.rule, f.owner});
        for (const Field& f : PlantOptionalFields)
            all.push_back({f.column, &f, 0, f.rule, f.owner});
        return all;
    }();
    return inputs;
}

std::optional<NumberInput> FindOptionalInput(std::string_view name)
{
    for (const NumberInput& input : OptionalInputs())
        if (input.name == name)
            return input;
    return std::nullopt;
}

std::string LabelOf(const Field& field)
{
    std::string shown = field.caption;
    // A caption starts a sentence's noun in lower case; a name stands alone. "log Kow",
    // "pKa" and "pH" keep their small letter, as the quantities are written.
    const bool symbol = shown.size() > 1 && shown[1] >= 'A' && shown[1] <= 'Z';
    if (!shown.empty() && shown.rfind("log ", 0) != 0 && !symbol && shown[0] >= 'a' &&
        shown[0] <= 'z')
        shown[0] = char(shown[0] - 'a' + 'A');
    return shown;
}

std::string ShownName(const NumberInput& input)
{
    if (!input.field)
        return input.name;
    const Field& f = *input.field;
    std::string shown;
    if (f.owner == Owner::HalfLife) {
        shown = std::string("Half-life, ") + HalfLifeQualifiers[f.halfLife];
    } else {
        shown = LabelOf(f);
        if (f.owner == Owner::Tank)
            shown += ", tank " + std::to_string(input.tank + 1);
    }
    const std::string_view unit = f.unit;
    if (!unit.empty())
        shown += " (" + std::string(unit.substr(unit.find_first_not_of(' '))) + ")";
    return shown;
}

std::string ShownName(std::string_view name)
{
    std::optional<NumberInput> input = FindNumberInput(name);
    if (!input)
        input = FindOptionalInput(name);
    return input ? ShownName(*input) : std::string(name);
}

} // namespace InputFields
