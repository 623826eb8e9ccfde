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
    for (const auto& f : DbSchema::ChemicalColumns)
        q.addBindValue(DbSchema::storedValue(c, f));
    if (texts)
        for (const auto& f : DbSchema::ChemicalTextColumns)
            q.addBindValue(DbSchema::text(c.*f.chemical));
}

// The chemical of the query's row, its columns from firstColumn on (the texts after the inputs
// when texts is set); problem receives the sentence for a stored whole number or yes/no value
// that is not one.
ChemicalRecord readChemical(const QSqlQuery& q, QString& problem, bool texts, int firstColumn = 0)
{
    ChemicalRecord c;
    int i = firstColumn;
    for (const auto& f : DbSchema::ChemicalColumns)
        DbSchema::readStored(c, f, q.value(i++), problem);
    // A text column without a value reads as empty text.
    if (texts)
        for (const auto& f : DbSchema::ChemicalTextColumns)
            c.*f.chemical = q.value(i++).toString().toStdString();
    return c;
}

// The chemical in row rowid; an empty record when there is none or it cannot be read.
ChemicalRecord loadRow(ModelDatabase& db, qint64 rowid, DbStatus& status, bool& impossible)
{
    QSqlQuery q = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                 .arg(DbSchema::columnNames(chemicalColumns(db)),
                                      DbSchema::quoted(DbSchema::ChemicalsTable)));
    q.addBindValue(rowid);
    if (db.execute(q, status) && db.nextRow(q, status)) {
        QString problem;
        ChemicalRecord chem = readChemical(q, problem, db.hasTextColumns());
        if (problem.isEmpty())
            return chem;
        status = DbStatus::failure(problem);
        impossible = true;
    }
    return {};
}

QString notStored(const QString& name)
{
    return QStringLiteral("No chemical named \"%1\" is stored in the database, so nothing was "
                          "changed.")
        .arg(name);
}

} // namespace

DbRead<ChemicalRecord> LoadChemical(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRow(DbSchema::ChemicalsTable, name);
    DbRead<ChemicalRecord> chem{{}, row.status};
    if (row.value)
        chem.value = loadRow(db, *row.value, chem.status, chem.impossibleValue);
    if (!chem.status.ok)
        chem.value = {};
    return chem;
}

ChemicalRowReader::ChemicalRowReader(ModelDatabase& db)
    : m_db(db), m_query(db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                       .arg(DbSchema::columnNames(chemicalColumns(db)),
                                            DbSchema::quoted(DbSchema::ChemicalsTable))))
{
}

DbRead<ChemicalRecord> ChemicalRowReader::read(qint64 rowid)
{
    DbRead<ChemicalRecord> chem;
    m_query.bindValue(0, rowid);
    if (m_db.execute(m_query, chem.status) && m_db.nextRow(m_query, chem.status)) {
        QString problem;
        chem.value = readChemical(m_query, problem, m_db.hasTextColumns());
        if (!problem.isEmpty()) {
            chem.status = DbStatus::failure(problem);
            chem.impossibleValue = true;
        }
    }
    m_query.finish();
    if (!chem.status.ok)
        chem.value = {};
    return chem;
}

DbStatus
ChemicalRowReader::readFrom(qint64 first,
                            const std::function<bool(qint64, DbRead<ChemicalRecord>&&)>& seen)
{
    QSqlQuery q = m_db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY "
                                              "rowid")
                                   .arg(DbSchema::columnNames(chemicalColumns(m_db)),
                                        DbSchema::quoted(DbSchema::ChemicalsTable)));
    q.addBindValue(first);
    DbStatus status;
    if (!m_db.execute(q, status))
        return status;
    while (m_db.nextRow(q, status)) {
        DbRead<ChemicalRecord> chem;
        QString problem;
        chem.value = readChemical(q, problem, m_db.hasTextColumns(), 1);
        if (!problem.isEmpty()) {
            chem.status = DbStatus::failure(problem);
            chem.impossibleValue = true;
            chem.value = {};
        }
        if (!seen(q.value(0).toLongLong(), std::move(chem)))
            break;
    }
    q.finish();
    return status;
}

DbStatus AddChemical(ModelDatabase& db, const ChemicalRecord& chem)
{
    return db.insertNamed(DbSchema::ChemicalsTable, QString::fromStdString(chem.Name),
                          DbSchema::insertStatement(DbSchema::ChemicalsTable, chemicalColumns(db)),
                          [&](QSqlQuery& q) { bindChemical(q, chem, db.hasTextColumns()); });
}

DbStatus SaveChemicalChanges(ModelDatabase& db, const ChemicalRecord& chem)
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

DbStatus DeleteChemical(ModelDatabase& db, const QString& name)
{
    return db.change(
        DbSchema::deleteStatement(DbSchema::ChemicalsTable),
        [&](QSqlQuery& q) { q.addBindValue(name); }, notStored(name));
}

DbStatus DeleteChemicals(ModelDatabase& db, const QStringList& names)
{
    return db.deleteNamed(DbSchema::ChemicalsTable, names, notStored);
}

DbRead<QStringList> ChemicalNames(ModelDatabase& db)
{
    return db.names(DbSchema::ChemicalsTable);
}

DbRead<std::optional<ChemicalRecord>> FindChemicalFolded(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::ChemicalsTable, name);
    DbRead<std::optional<ChemicalRecord>> chem{{}, row.status};
    if (row.value) {
        chem.value = loadRow(db, *row.value, chem.status, chem.impossibleValue);
        if (!chem.status.ok)
            chem.value.reset();
    }
    return chem;
}

DbRead<StoredMatch> CompareChemical(ModelDatabase& db, const ChemicalRecord& chem)
{
    const auto found = FindChemicalFolded(db, QString::fromStdString(chem.Name));
    DbRead<StoredMatch> match{StoredMatch::NotStored, found.status};
    if (!found.status.ok || !found.value)
        return match;
    // The same type and biodegradation choice, then every input they use, on both sides.
    using namespace InputFields;
    const ChemicalRecord& stored = *found.value;
    const ChemicalChoice choice = ChoiceOf(chem);
    bool same = stored.Type == chem.Type && on(stored.UseReadyTest) == on(chem.UseReadyTest);
    for (const Field& f : DbSchema::ChemicalColumns)
        same = same &&
               (!f.isNumber() || !AppliesTo(f, choice) || ValueIn(stored, f) == ValueIn(chem, f));
    same =
        same &&
        (!db.hasTextColumns() ||
         std::all_of(DbSchema::ChemicalTextColumns.begin(), DbSchema::ChemicalTextColumns.end(),
                     [&](const TextField& f) { return stored.*f.chemical == chem.*f.chemical; }));
    match.value = same ? StoredMatch::Same : StoredMatch::Differs;
    return match;
}

DbRead<bool> IsChemicalStored(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::ChemicalsTable, name);
    return {row.value.has_value(), row.status};
}

} // namespace modDBChemOps
