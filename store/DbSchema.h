// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout of the model database: the tables "Chemicals" and "Systems", their columns in file order
// with their SQL types, and the indexes that keep look-ups by name fast. The program creates a new
// database from these definitions; DataFiles/schema.sql holds the same tables for the shipped
// file.

#include "model/InputFields.h"
#include "model/SimulationRecords.h"

#include "core/QResult.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace DbSchema {

// The layout's version, kept in the file's user_version. Version 1 (stored as 0 or 1) has the
// number columns only; version 2 adds the descriptive texts (ChemicalTextColumns,
// SystemTextColumns) after them; version 3 the optional inputs (ChemicalOptionalColumns,
// SystemOptionalColumns) and the sources of the chemical's, after those.
inline constexpr int SchemaVersion = 3;
inline constexpr int TextColumnsVersion = 2;
inline constexpr int OptionalColumnsVersion = InputFields::OptionalFieldsVersion;

inline constexpr const char* ChemicalsTable = "Chemicals";
inline constexpr const char* SystemsTable = "Systems";

// The columns are the input fields of the records: "Chemicals" holds the chemical's eighteen,
// "Systems" the plant's six and, for each stored tank, the twelve of the tank (prefix, tank index
// from 0, ")"). A column's SQL type is Field::sqlType().
using Column = InputFields::Field;
inline const auto& ChemicalColumns = InputFields::ChemicalFields;
inline const auto& SystemColumns = InputFields::PlantFields;
inline const auto& TankColumnPrefixes = InputFields::TankFields;
using InputFields::StoredTanks;
// The descriptive texts, stored as TEXT after the number columns (and after tank 2's); each
// text field says the layout version that brought it (TextField::version).
inline const auto& ChemicalTextColumns = InputFields::ChemicalTextFields;
inline const auto& SystemTextColumns = InputFields::PlantTextFields;
// The optional inputs, from version 3 on.
inline const auto& ChemicalOptionalColumns = InputFields::ChemicalOptionalFields;
inline const auto& SystemOptionalColumns = InputFields::PlantOptionalFields;

// The names of the text columns of a file of this layout version (every one when none is
// given), in field order.
template <std::size_t N>
inline QStringList textColumnNames(const std::array<InputFields::TextField, N>& fields,
                                   int layout = SchemaVersion)
{
    QStringList names;
    for (const auto& f : fields)
        if (f.version <= layout)
            names << QString::fromLatin1(f.column);
    return names;
}
// The text fields of a file of this layout version, in field order.
template <std::size_t N>
inline std::vector<const InputFields::TextField*>
textColumnsAt(const std::array<InputFields::TextField, N>& fields, int layout)
{
    std::vector<const InputFields::TextField*> at;
    for (const auto& f : fields)
        if (f.version <= layout)
            at.push_back(&f);
    return at;
}
// The names of the optional input columns, in field order.
template <std::size_t N>
inline QStringList optionalColumnNames(const std::array<InputFields::Field, N>& fields)
{
    QStringList names;
    for (const auto& f : fields)
        names << QString::fromLatin1(f.column);
    return names;
}

inline QString tankColumn(int prefix, int tank)
{
    return QString::fromLatin1(TankColumnPrefixes[prefix].column) + QString::number(tank) +
           QLatin1Char(')');
}

// An identifier in double quotes, inner quotes doubled.
inline QString quoted(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}
inline QString quoted(const char* identifier)
{
    return quoted(QString::fromLatin1(identifier));
}

// Key of the folded-name index: the name in lower case when it is printable ASCII only, "*" for
// every other name. SQLite's lower() folds ASCII letters only, so rows whose key equals the
// wanted name in lower case, together with the "*" rows, are every row that can match the name
// in lower case in any alphabet; the program then compares those few names exactly.
inline constexpr const char* FoldedNameKey =
    R"((CASE WHEN "Name" GLOB '*[^ -~]*' THEN '*' ELSE lower("Name") END))";

// Values as stored: singles as REAL (exact as double), booleans as 0/1.
inline QVariant real(float value)
{
    return QVariant(double(value));
}
inline QVariant boolean(VbBool flag)
{
    return QVariant(flag != VbFalse ? 1 : 0);
}

// Stored values read back: a column without a value reads as 0, a REAL read as a single is
// exact for every value the program wrote; values beyond single range (from files made elsewhere)
// are clamped to it.
inline float storedSingle(const QVariant& v)
{
    const double d = v.toDouble();
    if (std::isnan(d))
        return 0;
    return static_cast<float>(std::fmax(-double(FLT_MAX), std::fmin(double(FLT_MAX), d)));
}
// A descriptive text as stored: an empty one as no value, so that every empty text is stored
// alike, whichever way it came in.
inline QVariant text(const std::string& value)
{
    return value.empty() ? QVariant() : QVariant(QString::fromStdString(value));
}
inline VbBool storedBoolean(const QVariant& v)
{
    return v.toLongLong() != 0 ? VbTrue : VbFalse;
}

// A stored whole number (a type, a count) or yes/no value, read exactly as what it is. A column
// without a value reads as 0. A whole number must be an integer from low to high (what the
// record holds), a yes/no value 0 or 1; any other value (a fraction, a number beyond the range,
// text) would change when the record takes it, so it is refused: refused receives, unless it
// holds an earlier refusal, the failure (FailureKind::ImpossibleValue, with the column as its
// field) whose sentence names the field, its column and the stored value, and 0 is returned.
// tank is the tank index of a tank field, otherwise -1.
inline qint64 storedWhole(const QVariant& v, const Column& field, int tank, qint64 low, qint64 high,
                          std::optional<QFailure>& refused)
{
    if (v.isNull())
        return 0;
    const bool flag = field.rule == InputFields::EntryRule::Flag;
    if (flag) {
        low = 0;
        high = 1;
    }
    bool whole = false;
    qint64 value = 0;
    QString shown;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        value = v.toLongLong(&whole);
        shown = v.toString();
        break;
    case QMetaType::Double: {
        // A whole number stored as a real (a column made elsewhere) is still that number.
        const double d = v.toDouble();
        whole = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15;
        value = whole ? qint64(d) : 0;
        shown = QString::fromStdString(InputFields::ShortestText(d));
        break;
    }
    default:
        shown = QLatin1Char('"') + v.toString() + QLatin1Char('"');
        break;
    }
    if (whole && value >= low && value <= high)
        return value;
    if (!refused) {
        const QString column = tank >= 0 ? tankColumn(int(&field - TankColumnPrefixes.data()), tank)
                                         : QString::fromLatin1(field.column);
        const QString where =
            tank >= 0 ? QStringLiteral("Tank %1: the ").arg(tank + 1) : QStringLiteral("The ");
        refused = QFailure::refusedValue(
            where + QLatin1String(field.caption) +
                QStringLiteral(" (\"%1\") is stored as %2; ").arg(column, shown) +
                (flag    ? QStringLiteral("it must be 0 (no) or 1 (yes).")
                 : whole ? QStringLiteral("it is far outside any value it may take.")
                         : QStringLiteral("it must be a whole number.")),
            column);
    }
    return 0;
}

// An optional number as stored: REAL, or no value when it is empty.
inline QVariant optionalReal(const OptionalSingle& value)
{
    return value ? real(*value) : QVariant();
}
// A stored optional number read back: no value reads as empty.
inline OptionalSingle storedOptional(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return storedSingle(v);
}

// A field's value in its record as the field's column stores it: the name as text, a whole number
// as an integer, a yes/no choice as 0/1, a number as REAL; an optional input as no value when it
// is empty (an optional whole number when it is 0, as the dissociation of a neutral chemical).
inline QVariant storedValue(const ChemicalRecord& c, const Column& f)
{
    if (f.chemicalOptional)
        return optionalReal(c.*f.chemicalOptional);
    if (f.chemicalWhole && f.isOptional() && c.*f.chemicalWhole == 0)
        return QVariant();
    if (f.chemicalWhole)
        return QVariant(int(c.*f.chemicalWhole));
    if (f.chemicalFlag)
        return boolean(c.*f.chemicalFlag);
    if (f.isNumber())
        return real(InputFields::ValueIn(c, f));
    return QVariant(QString::fromStdString(c.Name));
}
inline QVariant storedValue(const PlantRecord& p, const Column& f)
{
    if (f.plantOptional)
        return optionalReal(p.*f.plantOptional);
    if (f.plantCount)
        return QVariant(int(p.*f.plantCount));
    if (f.isNumber())
        return real(InputFields::ValueIn(p, f));
    return QVariant(QString::fromStdString(p.Name));
}
inline QVariant storedValue(const TankRecord& t, const Column& f)
{
    if (f.tankWhole)
        return QVariant(int(t.*f.tankWhole));
    if (f.tankFlag)
        return boolean(t.*f.tankFlag);
    return real(InputFields::ValueIn(t, f));
}

// A stored value read into its record's member of the field: a whole number or yes/no value as
// storedWhole reads it, within what the member holds (problem receives the sentence for one that
// is not), a number as storedSingle, the name as text. tank is the tank index of a tank field.
template <class Whole>
inline Whole storedWholeOf(const QVariant& v, const Column& f, int tank,
                           std::optional<QFailure>& problem)
{
    return Whole(storedWhole(v, f, tank, std::numeric_limits<Whole>::min(),
                             std::numeric_limits<Whole>::max(), problem));
}
inline void readStored(ChemicalRecord& c, const Column& f, const QVariant& v,
                       std::optional<QFailure>& problem)
{
    if (f.chemicalOptional)
        c.*f.chemicalOptional = storedOptional(v);
    else if (f.chemicalWhole)
        c.*f.chemicalWhole = storedWholeOf<std::int32_t>(v, f, -1, problem);
    else if (f.chemicalFlag)
        c.*f.chemicalFlag = storedWhole(v, f, -1, 0, 1, problem) != 0 ? VbTrue : VbFalse;
    else if (f.isNumber())
        InputFields::ValueIn(c, f) = storedSingle(v);
    else
        c.Name = v.toString().toStdString();
}
inline void readStored(PlantRecord& p, const Column& f, const QVariant& v,
                       std::optional<QFailure>& problem)
{
    if (f.plantOptional)
        p.*f.plantOptional = storedOptional(v);
    else if (f.plantCount)
        p.*f.plantCount = storedWholeOf<std::uint8_t>(v, f, -1, problem);
    else if (f.isNumber())
        InputFields::ValueIn(p, f) = storedSingle(v);
    else
        p.Name = v.toString().toStdString();
}
inline void readStored(TankRecord& t, const Column& f, int tank, const QVariant& v,
                       std::optional<QFailure>& problem)
{
    if (f.tankWhole)
        t.*f.tankWhole = storedWholeOf<std::int32_t>(v, f, tank, problem);
    else if (f.tankFlag)
        t.*f.tankFlag = storedWhole(v, f, tank, 0, 1, problem) != 0 ? VbTrue : VbFalse;
    else
        InputFields::ValueIn(t, f) = storedSingle(v);
}

// Column names joined for SQL: "A", "B", ...
inline QString columnNames(const QStringList& columns)
{
    QStringList quotedNames;
    for (const QString& c : columns)
        quotedNames << quoted(c);
    return quotedNames.join(QLatin1String(", "));
}

inline QString insertStatement(const char* table, const QStringList& columns)
{
    const QString marks =
        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1String(", "));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(table), columnNames(columns), marks);
}

// Sets the columns of the first row, in table order, whose "Name" is exactly the last bound
// value.
inline QString updateStatement(const char* table, const QStringList& columns)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << quoted(c) + QLatin1String(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE \"Name\" = ? "
                          "ORDER BY rowid LIMIT 1)")
        .arg(quoted(table), sets.join(QLatin1String(", ")));
}

// Removes the first row, in table order, whose "Name" is exactly the bound value.
inline QString deleteStatement(const char* table)
{
    return QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE \"Name\" = ? "
                          "ORDER BY rowid LIMIT 1)")
        .arg(quoted(table));
}

} // namespace DbSchema
