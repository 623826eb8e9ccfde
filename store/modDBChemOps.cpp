// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/modDBChemOps.h"

#include "model/InputFields.h"
#include "model/modGeneralRecords.h"
#include "store/DbSchema.h"

#include <algorithm>
#include <cstdint>

namespace modDBChemOps {

namespace {

// The eighteen input columns, then the descriptive texts when the file has them.
QStringList chemicalColumns(const ModelDatabase& db)
{
    QStringList columns;
    for (const auto& c : DbSchema::ChemicalColumns)
        columns << QString::fromLatin1(c.column);
    if (db.hasTextColumns())
        columns << DbSchema::textColumnNames(DbSchema::ChemicalTextColumns);
    return columns;
}

// The values of a record in the order of chemicalColumns: the eighteen inputs, then the texts
// when texts is set.
void bindChemical(QSqlQuery& q, const ChemicalRecord& c, bool texts)
{
    q.addBindValue(QString::fromStdString(c.Name));
    q.addBindValue(int(c.Type));
    for (float v : {c.MolarMass, c.DataTemperature_C, c.WaterSolubility_g, c.VapourPressure,
                    c.logKow, c.Kaw, c.Ksw, c.Kwa, c.Ksa})
        q.addBindValue(DbSchema::real(v));
    q.addBindValue(DbSchema::boolean(c.UseReadyTest));
    q.addBindValue(DbSchema::real(c.ReadyTestValue));
    for (float h : c.HalfLife_h)
        q.addBindValue(DbSchema::real(h));
    if (texts)
        for (const auto& f : DbSchema::ChemicalTextColumns)
            q.addBindValue(DbSchema::text(c.*f.chemical));
}

// The chemical of the query's row, its columns from firstColumn on (the texts after the inputs
// when texts is set); the refusal of a stored whole number or yes/no value that is not one.
QResult<ChemicalRecord> readChemical(const QSqlQuery& q, bool texts, int firstColumn = 0)
{
    using InputFields::ChemicalFields;
    ChemicalRecord c;
    std::optional<QFailure> problem;
    int i = firstColumn;
    auto single = [&] { return DbSchema::storedSingle(q.value(i++)); };
    c.Name = q.value(i++).toString().toStdString();
    c.Type = std::int32_t(DbSchema::storedWhole(q.value(i++), ChemicalFields[InputFields::ChemType],
                                                -1, INT32_MIN, INT32_MAX, problem));
    for (float* v : {&c.MolarMass, &c.DataTemperature_C, &c.WaterSolubility_g, &c.VapourPressure,
                     &c.logKow, &c.Kaw, &c.Ksw, &c.Kwa, &c.Ksa})
        *v = single();
    c.UseReadyTest =
        DbSchema::storedWhole(q.value(i++), ChemicalFields[InputFields::ChemUseReadyTest], -1, 0, 1,
                              problem) != 0
            ? VbTrue
            : VbFalse;
    c.ReadyTestValue = single();
    for (float& h : c.HalfLife_h)
        h = single();
    // A text column without a value reads as empty text.
    if (texts)
        for (const auto& f : DbSchema::ChemicalTextColumns)
            c.*f.chemical = q.value(i++).toString().toStdString();
    if (problem)
        return *problem;
    return c;
}

// The chemical in row rowid; an empty record when there is none.
QResult<ChemicalRecord> loadRow(ModelDatabase& db, qint64 rowid)
{
    QSqlQuery q = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                 .arg(DbSchema::columnNames(chemicalColumns(db)),
                                      DbSchema::quoted(DbSchema::ChemicalsTable)));
    q.addBindValue(rowid);
    QResult<> status;
    if (db.execute(q, status) && db.nextRow(q, status))
        return readChemical(q, db.hasTextColumns());
    return WithStatus(status, ChemicalRecord{});
}

QString notStored(const QString& name)
{
    return QStringLiteral("No chemical named \"%1\" is stored in the database, so nothing was "
                          "changed.")
        .arg(name);
}

} // namespace

QResult<ChemicalRecord> LoadChemical(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRow(DbSchema::ChemicalsTable, name);
    if (!row)
        return row.error();
    if (!row.value())
        return ChemicalRecord{};
    return loadRow(db, **row);
}

ChemicalRowReader::ChemicalRowReader(ModelDatabase& db)
    : m_db(db), m_query(db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                       .arg(DbSchema::columnNames(chemicalColumns(db)),
                                            DbSchema::quoted(DbSchema::ChemicalsTable))))
{
}

QResult<ChemicalRecord> ChemicalRowReader::read(qint64 rowid)
{
    m_query.bindValue(0, rowid);
    QResult<> status;
    QResult<ChemicalRecord> chem = ChemicalRecord{};
    if (m_db.execute(m_query, status) && m_db.nextRow(m_query, status))
        chem = readChemical(m_query, m_db.hasTextColumns());
    m_query.finish();
    if (!status)
        return status.error();
    return chem;
}

QResult<>
ChemicalRowReader::readFrom(qint64 first,
                            const std::function<bool(qint64, QResult<ChemicalRecord>&&)>& seen)
{
    QSqlQuery q = m_db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY "
                                              "rowid")
                                   .arg(DbSchema::columnNames(chemicalColumns(m_db)),
                                        DbSchema::quoted(DbSchema::ChemicalsTable)));
    q.addBindValue(first);
    QResult<> status;
    if (!m_db.execute(q, status))
        return status;
    while (m_db.nextRow(q, status)) {
        if (!seen(q.value(0).toLongLong(), readChemical(q, m_db.hasTextColumns(), 1)))
            break;
    }
    q.finish();
    return status;
}

QResult<> AddChemical(ModelDatabase& db, const ChemicalRecord& chem)
{
    return db.insertNamed(DbSchema::ChemicalsTable, QString::fromStdString(chem.Name),
                          DbSchema::insertStatement(DbSchema::ChemicalsTable, chemicalColumns(db)),
                          [&](QSqlQuery& q) { bindChemical(q, chem, db.hasTextColumns()); });
}

QResult<> SaveChemicalChanges(ModelDatabase& db, const ChemicalRecord& chem)
{
    const QString name = QString::fromStdString(chem.Name);
    return db.change(
        DbSchema::updateStatement(DbSchema::ChemicalsTable, chemicalColumns(db)),
        [&](QSqlQuery& q) {
            bindChemical(q, chem, db.hasTextColumns());
            q.addBindValue(name);
        },
        notStored(name));
}

QResult<> DeleteChemical(ModelDatabase& db, const QString& name)
{
    return db.change(
        DbSchema::deleteStatement(DbSchema::ChemicalsTable),
        [&](QSqlQuery& q) { q.addBindValue(name); }, notStored(name));
}

QResult<> DeleteChemicals(ModelDatabase& db, const QStringList& names)
{
    return db.deleteNamed(DbSchema::ChemicalsTable, names, notStored);
}

QResult<QStringList> ChemicalNames(ModelDatabase& db)
{
    return db.names(DbSchema::ChemicalsTable);
}

QResult<std::optional<ChemicalRecord>> FindChemicalFolded(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::ChemicalsTable, name);
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<ChemicalRecord>();
    QResult<ChemicalRecord> chem = loadRow(db, **row);
    if (!chem)
        return chem.error();
    return std::optional<ChemicalRecord>(std::move(chem).value());
}

QResult<StoredMatch> CompareChemical(ModelDatabase& db, const ChemicalRecord& chem)
{
    const auto found = FindChemicalFolded(db, QString::fromStdString(chem.Name));
    if (!found)
        return found.error();
    if (!found.value())
        return StoredMatch::NotStored;
    // The inputs the chemical's type and biodegradation choice use, on both sides.
    ChemicalRecord stored, entry;
    modGeneral::ResetChemical(stored);
    modGeneral::ResetChemical(entry);
    modGeneral::CopyChemicalInputs(stored, *found.value());
    modGeneral::CopyChemicalInputs(entry, chem);
    const bool same =
        stored.Type == entry.Type && stored.MolarMass == entry.MolarMass &&
        stored.DataTemperature_C == entry.DataTemperature_C &&
        stored.WaterSolubility_g == entry.WaterSolubility_g &&
        stored.VapourPressure == entry.VapourPressure && stored.logKow == entry.logKow &&
        stored.Kaw == entry.Kaw && stored.Ksw == entry.Ksw && stored.Kwa == entry.Kwa &&
        stored.Ksa == entry.Ksa &&
        InputFields::on(stored.UseReadyTest) == InputFields::on(entry.UseReadyTest) &&
        (InputFields::on(entry.UseReadyTest) ? stored.ReadyTestValue == entry.ReadyTestValue
                                             : stored.HalfLife_h == entry.HalfLife_h) &&
        (!db.hasTextColumns() ||
         std::all_of(DbSchema::ChemicalTextColumns.begin(), DbSchema::ChemicalTextColumns.end(),
                     [&](const InputFields::TextField& f) {
                         return stored.*f.chemical == entry.*f.chemical;
                     }));
    return same ? StoredMatch::Same : StoredMatch::Differs;
}

QResult<bool> IsChemicalStored(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::ChemicalsTable, name);
    if (!row)
        return row.error();
    return row->has_value();
}

} // namespace modDBChemOps
