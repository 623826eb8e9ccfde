// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TableListing.h"

#include "model/modTankTypes.h"
#include "store/DbSchema.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <span>

namespace TableListing {

namespace {

// Which rows a column has a value for: those whose chemical type or biodegradation choice uses
// it; the others show it empty.
enum class Applies { Always, Type1, Type2, Type3, ReadyTest, HalfLives };

// A listed column: its heading, the stored column it shows and whether the name filter looks
// into it. A plant column without a stored column is the types of the plant's tanks, derived as
// the plant dialog derives them.
struct Spec {
    const char* heading;
    const char* column;
    Kind kind;
    Applies applies = Applies::Always;
    bool filtered = false;
    bool descriptive = false; // a text column that a file of the first layout lacks
};

const Spec ChemicalSpecs[] = {
    {"Name", "Name", Kind::Text, Applies::Always, true},
    {"Type", "Type", Kind::Number},
    {"Molar Mass (g/mol)", "MolarMass", Kind::Number},
    {"Solubility (g/m\u00B3)", "WaterSolubility_g", Kind::Number, Applies::Type1},
    {"Vapour Pressure (Pa)", "VapourPressure", Kind::Number, Applies::Type1},
    {"log Kow", "logKow", Kind::Number, Applies::Type1},
    {"Kaw", "Kaw", Kind::Number, Applies::Type2},
    {"Ksw", "Ksw", Kind::Number, Applies::Type2},
    {"Kwa", "Kwa", Kind::Number, Applies::Type3},
    {"Ksa", "Ksa", Kind::Number, Applies::Type3},
    {"Ready Test (%)", "ReadyTestValue", Kind::Number, Applies::ReadyTest},
    {"Half-life, Aeration (h)", "HalfLife_h(Aeration)", Kind::Number, Applies::HalfLives},
    {"CAS", "CAS", Kind::Text, Applies::Always, true, true},
    {"Source, molar mass", "Source(MolarMass)", Kind::Text, Applies::Always, false, true},
    {"Source, log Kow", "Source(logKow)", Kind::Text, Applies::Type1, false, true},
    {"Source, half-lives", "Source(HalfLife_h)", Kind::Text, Applies::HalfLives, false, true},
};

const Spec PlantSpecs[] = {
    {"Name", "Name", Kind::Text, Applies::Always, true},
    {"Tanks", "Number of Tanks", Kind::Number},
    {"Tank Types", nullptr, Kind::Text},
    {"Influent Flow (m\u00B3/h)", "Influent Flow", Kind::Number},
    {"Influent VSS (g/m\u00B3)", "Influent VSS Conc", Kind::Number},
    {"MTC Liquid (m/h)", "MTC Liquid", Kind::Number},
    {"MTC Gas (m/h)", "MTC Gas", Kind::Number},
    {"Location", "Location", Kind::Text, Applies::Always, true, true},
    {"Source", "Source", Kind::Text, Applies::Always, false, true},
};

std::span<const Spec> specsOf(Table table)
{
    if (table == Table::Chemicals)
        return ChemicalSpecs;
    return PlantSpecs;
}

// The stored columns a listing reads: those shown and those that decide which rows use them;
// the descriptive texts only when the file has them (a file of the first layout opened for
// reading only shows them empty).
QStringList storedColumns(Table table, bool texts)
{
    QStringList columns;
    for (const Spec& s : specsOf(table)) {
        if (s.column && (texts || !s.descriptive))
            columns << QString::fromLatin1(s.column);
    }
    const auto need = [&columns](const QString& column) {
        if (!columns.contains(column))
            columns << column;
    };
    if (table == Table::Chemicals) {
        need(QStringLiteral("Type"));
        need(QStringLiteral("UseReadyTest"));
        return columns;
    }
    need(QStringLiteral("Number of Tanks"));
    for (int t = 0; t < DbSchema::StoredTanks; ++t) {
        need(DbSchema::tankColumn(InputFields::TankTypeColumn, t));
        need(DbSchema::tankColumn(InputFields::TankUseAeration, t));
    }
    return columns;
}

// The tanks of a plant row in line order, by type: "Primary, Aeration, Settling".
QString tankTypes(const QSqlQuery& q, const QHash<QString, int>& at)
{
    const int tanks = q.value(at.value(QStringLiteral("Number of Tanks"))).toInt();
    QStringList names;
    bool primaryPassed = false;
    for (int t = 0; t < std::min(tanks, int(DbSchema::StoredTanks)); ++t) {
        const int stored =
            q.value(at.value(DbSchema::tankColumn(InputFields::TankTypeColumn, t))).toInt();
        const bool aerated =
            q.value(at.value(DbSchema::tankColumn(InputFields::TankUseAeration, t))).toInt() != 0;
        const int type =
            modTankTypes::DeriveTankType(modTankTypes::IsLagoon(stored), aerated, primaryPassed);
        if (type >= 0 && type < NumberOfTankTypes)
            names << QString::fromLatin1(TankTypeNames[std::size_t(type)]);
    }
    return names.join(QLatin1String(", "));
}

bool applies(Applies rule, int type, bool readyTest)
{
    switch (rule) {
    case Applies::Always:
        return true;
    case Applies::Type1:
        return type == 1;
    case Applies::Type2:
        return type == 2;
    case Applies::Type3:
        return type == 3;
    case Applies::ReadyTest:
        return readyTest;
    case Applies::HalfLives:
        return !readyTest;
    }
    return true;
}

} // namespace

QList<Column> Columns(Table table)
{
    QList<Column> columns;
    for (const Spec& s : specsOf(table))
        columns.append({QString::fromUtf8(s.heading), s.kind, s.filtered});
    return columns;
}

QResult<Listing> Read(ModelDatabase& db, Table table)
{
    const char* name =
        table == Table::Chemicals ? DbSchema::ChemicalsTable : DbSchema::SystemsTable;
    const QStringList stored = storedColumns(table, db.hasTextColumns());
    QHash<QString, int> at;
    for (int i = 0; i < stored.size(); ++i)
        at.insert(stored[i], i);
    QSqlQuery q = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                 .arg(DbSchema::columnNames(stored), DbSchema::quoted(name)));
    q.setForwardOnly(true);
    QResult<> status;
    Listing listing;
    listing.columns = Columns(table);
    const std::span<const Spec> specs = specsOf(table);
    listing.texts.resize(specs.size());
    listing.numbers.resize(specs.size());
    if (!db.execute(q, status))
        return status.error();
    const int typeAt = at.value(QStringLiteral("Type"), -1);
    const int readyTestAt = at.value(QStringLiteral("UseReadyTest"), -1);
    std::vector<int> valueAt;
    for (const Spec& s : specs)
        valueAt.push_back(s.column ? at.value(QString::fromLatin1(s.column), -1) : -1);
    while (db.nextRow(q, status) && db.checkStoredName(q.value(0), name, status)) {
        const int type = typeAt >= 0 ? q.value(typeAt).toInt() : 0;
        const bool readyTest = readyTestAt >= 0 && q.value(readyTestAt).toInt() != 0;
        for (std::size_t c = 0; c < specs.size(); ++c) {
            const Spec& s = specs[c];
            if (!s.column) {
                listing.texts[c] << tankTypes(q, at);
                continue;
            }
            const QVariant value = valueAt[c] >= 0 ? q.value(valueAt[c]) : QVariant();
            if (s.kind == Kind::Text)
                listing.texts[c] << (applies(s.applies, type, readyTest) ? value.toString()
                                                                         : QString());
            else
                listing.numbers[c].push_back(value.isNull() || !applies(s.applies, type, readyTest)
                                                 ? NAN
                                                 : value.toDouble());
        }
    }
    return WithStatus(status, std::move(listing));
}

} // namespace TableListing
