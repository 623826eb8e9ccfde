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

// A listed column: its heading, the stored column it shows and whether the name filter looks
// into it. A plant column without a stored column is the types of the plant's tanks, derived as
// the plant dialog derives them.
struct Spec {
    const char* heading;
    const char* column;
    Kind kind;
    bool filtered = false;
    int version = 1; // the layout version that brought the column; an older file shows it empty
};

const Spec ChemicalSpecs[] = {
    {"Name", "Name", Kind::Text, true},
    {"Type", "Type", Kind::Number},
    {"Molar Mass (g/mol)", "MolarMass", Kind::Number},
    {"Solubility (g/m\u00B3)", "WaterSolubility_g", Kind::Number},
    {"Vapour Pressure (Pa)", "VapourPressure", Kind::Number},
    {"log Kow", "logKow", Kind::Number},
    {"Kaw", "Kaw", Kind::Number},
    {"Ksw", "Ksw", Kind::Number},
    {"Kwa", "Kwa", Kind::Number},
    {"Ksa", "Ksa", Kind::Number},
    {"Ready Test (%)", "ReadyTestValue", Kind::Number},
    {"Half-life, Aeration (h)", "HalfLife_h(Aeration)", Kind::Number},
    {"pKa", "pKa", Kind::Number, false, 3},
    {"Sludge Kd (L/kg)", "SludgeKd_Lkg", Kind::Number, false, 3},
    {"CAS", "CAS", Kind::Text, true, 2},
    {"Source, molar mass", "Source(MolarMass)", Kind::Text, false, 2},
    {"Source, log Kow", "Source(logKow)", Kind::Text, false, 2},
    {"Source, half-lives", "Source(HalfLife_h)", Kind::Text, false, 2},
};

const Spec PlantSpecs[] = {
    {"Name", "Name", Kind::Text, true},
    {"Tanks", "Number of Tanks", Kind::Number},
    {"Tank Types", nullptr, Kind::Text},
    {"Influent Flow (m\u00B3/h)", "Influent Flow", Kind::Number},
    {"Influent VSS (g/m\u00B3)", "Influent VSS Conc", Kind::Number},
    {"MTC Liquid (m/h)", "MTC Liquid", Kind::Number},
    {"MTC Gas (m/h)", "MTC Gas", Kind::Number},
    {"Water Temperature (\u00B0C)", "Water Temperature", Kind::Number, false, 3},
    {"pH", "pH", Kind::Number, false, 3},
    {"Location", "Location", Kind::Text, true, 2},
    {"Source", "Source", Kind::Text, false, 2},
};

// Which rows a listed column has a value for: those whose chemical type and biodegradation
// choice use the input it holds, or the input it is the source of; the others show it empty.
// The input that decides, nullptr for a column every row has.
const InputFields::Field* decidingInput(Table table, const Spec& spec)
{
    using namespace InputFields;
    if (table != Table::Chemicals || !spec.column)
        return nullptr;
    const std::string_view column = spec.column;
    for (const Field& f : ChemicalFields)
        if (column == f.column)
            return &f;
    for (const Field& f : ChemicalOptionalFields)
        if (column == f.column)
            return &f;
    for (const TextField& f : ChemicalTextFields)
        if (column == f.column && f.sourceOf >= 0)
            return &ChemicalFields[std::size_t(f.sourceOf)];
    return nullptr;
}

std::span<const Spec> specsOf(Table table)
{
    if (table == Table::Chemicals)
        return ChemicalSpecs;
    return PlantSpecs;
}

// The stored columns a listing reads: those shown and those that decide which rows use them;
// the columns of later versions only when the file has them (an older file opened for reading
// only shows them empty).
QStringList storedColumns(Table table, int layout)
{
    QStringList columns;
    for (const Spec& s : specsOf(table)) {
        if (s.column && s.version <= layout)
            columns << QString::fromLatin1(s.column);
    }
    const auto need = [&columns](const QString& column) {
        if (!columns.contains(column))
            columns << column;
    };
    if (table == Table::Chemicals) {
        need(QStringLiteral("Type"));
        need(QStringLiteral("UseReadyTest"));
        if (layout >= DbSchema::OptionalColumnsVersion)
            need(QStringLiteral("Dissociation"));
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
    // The look-ups in this function give no fallback: a missing key would yield position 0, the
    // name. storedColumns() must therefore request every column used here. A NULL count reads as 0
    // and gives an empty text.
    const int tanks = q.value(at.value(QStringLiteral("Number of Tanks"))).toInt();
    QStringList names;
    bool primaryPassed = false;
    // The stored count is capped at the tanks that have columns; a zero or negative count runs no
    // pass at all.
    for (int t = 0; t < std::min(tanks, int(DbSchema::StoredTanks)); ++t) {
        const int stored =
            q.value(at.value(DbSchema::tankColumn(InputFields::TankTypeColumn, t))).toInt();
        const bool aerated =
            q.value(at.value(DbSchema::tankColumn(InputFields::TankUseAeration, t))).toInt() != 0;
        const int type =
            modTankTypes::DeriveTankType(modTankTypes::IsLagoon(stored), aerated, primaryPassed);
        // The type indexes TankTypeNames, so one outside the table is left out, and the text then
        // names fewer tanks than the plant has.
        if (type >= 0 && type < NumberOfTankTypes)
            names << QString::fromLatin1(TankTypeNames[std::size_t(type)]);
    }
    return names.join(QLatin1String(", "));
}

} // namespace

QList<Column> Columns(Table table)
{
    QList<Column> columns;
    // Follows the same order as the specs, so an index into these columns also fits texts and
    // numbers in a Listing.
    for (const Spec& s : specsOf(table))
        columns.append({QString::fromUtf8(s.heading), s.kind, s.filtered});
    return columns;
}

QResult<Listing> Read(ModelDatabase& db, Table table)
{
    const char* name =
        table == Table::Chemicals ? DbSchema::ChemicalsTable : DbSchema::SystemsTable;
    const QStringList stored = storedColumns(table, db.layout());
    QHash<QString, int> at;
    for (int i = 0; i < stored.size(); ++i)
        at.insert(stored[i], i);
    // The rowid last, after the columns the positions above count.
    QSqlQuery q = db.prepare(QStringLiteral("SELECT %1, rowid FROM %2 ORDER BY rowid")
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
    const int dissociationAt = at.value(QStringLiteral("Dissociation"), -1);
    std::vector<int> valueAt;
    std::vector<const InputFields::Field*> decidedBy;
    for (const Spec& s : specs) {
        valueAt.push_back(s.column ? at.value(QString::fromLatin1(s.column), -1) : -1);
        decidedBy.push_back(decidingInput(table, s));
    }
    const int rowidAt = int(stored.size());
    while (db.nextRow(q, status) && db.checkStoredName(q.value(0), name, status)) {
        listing.rowids.push_back(q.value(rowidAt).toLongLong());
        InputFields::ChemicalChoice choice;
        choice.type = ChemicalTypeOf(typeAt >= 0 ? q.value(typeAt).toInt() : 0);
        choice.readyTest = readyTestAt >= 0 && q.value(readyTestAt).toInt() != 0;
        if (dissociationAt >= 0) {
            const int dissociation = q.value(dissociationAt).toInt();
            choice.ionised = choice.type == ChemicalType::Properties &&
                             (dissociation == DissociationAcid || dissociation == DissociationBase);
        }
        const auto applies = [&](std::size_t c) {
            return !decidedBy[c] || InputFields::AppliesTo(*decidedBy[c], choice);
        };
        for (std::size_t c = 0; c < specs.size(); ++c) {
            const Spec& s = specs[c];
            if (!s.column) {
                listing.texts[c] << tankTypes(q, at);
                continue;
            }
            const QVariant value = valueAt[c] >= 0 ? q.value(valueAt[c]) : QVariant();
            if (s.kind == Kind::Text)
                listing.texts[c] << (applies(c) ? value.toString() : QString());
            else
                listing.numbers[c].push_back(value.isNull() || !applies(c) ? NAN
                                                                           : value.toDouble());
        }
    }
    return WithStatus(status, std::move(listing));
}

} // namespace TableListing
