// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/modDBChemOps.h"

#include "model/InputFields.h"
#include "model/modGeneralRecords.h"
#include "store/DbSchema.h"

#include <algorithm>
#include <cstdint>

namespace modDBChemOps {

namespace {

// The columns of the file's layout: the eighteen inputs, the optional inputs (version 3 on),
// then the descriptive texts (version 2 on; the sources of the optional inputs from version 3).
QStringList chemicalColumns(const ModelDatabase& db)
{
    // The order built here is a contract: bindChemical and readChemical walk the same lists in the
    // same order and match values by position alone. A column added or moved in one of the three
    // and not the others would put values under the wrong columns.
    QStringList columns;
    for (const auto& c : DbSchema::ChemicalColumns)
        columns << QString::fromLatin1(c.column);
    if (db.hasOptionalColumns())
        columns << DbSchema::optionalColumnNames(DbSchema::ChemicalOptionalColumns);
    columns << DbSchema::textColumnNames(DbSchema::ChemicalTextColumns, db.layout());
    return columns;
}

// The values of a record in the order of chemicalColumns for a file of this layout.
void bindChemical(QSqlQuery& q, const ChemicalRecord& c, int layout)
{
    for (const auto& f : DbSchema::ChemicalColumns)
        q.addBindValue(DbSchema::storedValue(c, f));
    // The layout test has to agree with hasOptionalColumns() in chemicalColumns; otherwise the
    // number of values bound would no longer match the placeholders of the statement.
    if (layout >= DbSchema::OptionalColumnsVersion)
        for (const auto& f : DbSchema::ChemicalOptionalColumns)
            q.addBindValue(DbSchema::storedValue(c, f));
    for (const auto* f : DbSchema::textColumnsAt(DbSchema::ChemicalTextColumns, layout))
        q.addBindValue(DbSchema::text(c.*f->chemical));
}

// The chemical of the query's row, its columns (chemicalColumns of a file of this layout) from
// firstColumn on; the refusal of a stored whole number or yes/no value that is not one.
QResult<ChemicalRecord> readChemical(const QSqlQuery& q, int layout, int firstColumn = 0)
{
    ChemicalRecord c;
    std::optional<QFailure> problem;
    // One running position is shared by the three loops, so each has to consume exactly one column
    // per field. A query that selects something ahead of the chemical's columns passes their
    // offset in firstColumn.
    int i = firstColumn;
    for (const auto& f : DbSchema::ChemicalColumns)
        DbSchema::readStored(c, f, q.value(i++), problem);
    if (layout >= DbSchema::OptionalColumnsVersion)
        for (const auto& f : DbSchema::ChemicalOptionalColumns)
            DbSchema::readStored(c, f, q.value(i++), problem);
    // A text column without a value reads as empty text.
    for (const auto* f : DbSchema::textColumnsAt(DbSchema::ChemicalTextColumns, layout))
        c.*f->chemical = q.value(i++).toString().toStdString();
    // Looked at only once the whole row has been read; a record with a problem is dropped rather
    // than returned half filled.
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
        return readChemical(q, db.layout());
    // Reached both when the query failed and when no row has this rowid; status tells the two
    // apart.
    return WithStatus(status, ChemicalRecord{});
}

QString notStored(const QString& name)
{
    return QStringLiteral("No chemical named \"%1\" is stored in the database, so nothing was "
                          "changed.")
        .arg(name);
}

} // namespace

// Works in two steps, name to rowid and then rowid to record. An unknown name is not a failure:
// the result succeeds with an empty record, so a caller has to look at the record itself to
// notice.
QResult<ChemicalRecord> LoadChemical(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRow(DbSchema::ChemicalsTable, name);
    if (!row)
        return row.error();
    if (!row.value())
        return ChemicalRecord{};
    return loadRow(db, **row);
}

// The statement is prepared once with the columns of the layout at construction, while read
// decodes by the layout at the time of the call. The layout must therefore stay the same for as
// long as the reader is used.
ChemicalRowReader::ChemicalRowReader(ModelDatabase& db)
    : m_db(db), m_query(db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                       .arg(DbSchema::columnNames(chemicalColumns(db)),
                                            DbSchema::quoted(DbSchema::ChemicalsTable))))
{
}

QResult<ChemicalRecord> ChemicalRowReader::read(qint64 rowid)
{
    // Overwrites the single placeholder, which lets one prepared statement serve every rowid.
    m_query.bindValue(0, rowid);
    QResult<> status;
    QResult<ChemicalRecord> chem = ChemicalRecord{};
    if (m_db.execute(m_query, status) && m_db.nextRow(m_query, status))
        chem = readChemical(m_query, m_db.layout());
    // Releases the statement before either return, so that a failed read does not leave it active
    // either.
    m_query.finish();
    if (!status)
        return status.error();
    return chem;
}

// Walks the rows in rowid order from first, inclusive, skipping gaps: with rows 3, 5 and 9 and
// first 4, seen gets 5 and 9. A row that cannot be read is handed to seen as a failure and does
// not end the walk. Stopping early by returning false from seen still gives a successful status.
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
        // The rowid is column 0 of this query, so the chemical's columns start at 1.
        if (!seen(q.value(0).toLongLong(), readChemical(q, m_db.layout(), 1)))
            break;
    }
    q.finish();
    return status;
}

// Reads the inputs without the descriptive texts, which stay at their defaults in the records
// handed out. Such a record must not be passed to SaveChemicalChanges, which would write the
// default texts over the stored ones.
QResult<>
ReadChemicalInputs(ModelDatabase& db,
                   const std::function<bool(QString name, QResult<ChemicalRecord>&& chem)>& seen)
{
    QStringList columns;
    for (const auto& c : DbSchema::ChemicalColumns)
        columns << QString::fromLatin1(c.column);
    // Asked once, so that the selected columns and the loop that reads them cannot disagree.
    const bool optional = db.hasOptionalColumns();
    if (optional)
        columns << DbSchema::optionalColumnNames(DbSchema::ChemicalOptionalColumns);
    QSqlQuery q = db.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(DbSchema::columnNames(columns), DbSchema::quoted(DbSchema::ChemicalsTable)));
    QResult<> status;
    if (!db.execute(q, status))
        return status;
    // Finds the position of the Name column, which is also its position in the query because these
    // columns are selected first. The bound ends the search on the last column, keeping the index
    // in range even without a match.
    int nameColumn = 0;
    while (nameColumn + 1 < int(std::size(DbSchema::ChemicalColumns)) &&
           std::string_view(DbSchema::ChemicalColumns[std::size_t(nameColumn)].column) != "Name")
        ++nameColumn;
    while (db.nextRow(q, status)) {
        ChemicalRecord c;
        std::optional<QFailure> problem;
        int i = 0;
        for (const auto& f : DbSchema::ChemicalColumns)
            DbSchema::readStored(c, f, q.value(i++), problem);
        if (optional)
            for (const auto& f : DbSchema::ChemicalOptionalColumns)
                DbSchema::readStored(c, f, q.value(i++), problem);
        // Taken from the raw column rather than the record, so that a row whose values are refused
        // can still be named to the caller.
        QString name = q.value(nameColumn).toString();
        const bool more = problem ? seen(std::move(name), QResult<ChemicalRecord>(*problem))
                                  : seen(std::move(name), std::move(c));
        if (!more)
            break;
    }
    q.finish();
    return status;
}

QResult<> AddChemical(ModelDatabase& db, const ChemicalRecord& chem)
{
    return db.insertNamed(DbSchema::ChemicalsTable, QString::fromStdString(chem.Name),
                          DbSchema::insertStatement(DbSchema::ChemicalsTable, chemicalColumns(db)),
                          [&](QSqlQuery& q) { bindChemical(q, chem, db.layout()); });
}

// The row is looked up by the name in chem itself, so this cannot rename a chemical: a record with
// a new name would search for a row already bearing it.
QResult<> SaveChemicalChanges(ModelDatabase& db, const ChemicalRecord& chem)
{
    const QString name = QString::fromStdString(chem.Name);
    return db.change(
        DbSchema::updateStatement(DbSchema::ChemicalsTable, chemicalColumns(db)),
        [&](QSqlQuery& q) {
            bindChemical(q, chem, db.layout());
            // Has to follow the column values, as it fills the placeholder that picks the row.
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
    // notStored is passed as a function, not as finished text, because the message depends on
    // which of the names is concerned.
    return db.deleteNamed(DbSchema::ChemicalsTable, names, notStored);
}

QResult<> DeleteChemicalRows(ModelDatabase& db, const QList<ModelDatabase::StoredRow>& rows)
{
    return db.deleteRows(DbSchema::ChemicalsTable, rows, notStored);
}

QResult<QStringList> ChemicalNames(ModelDatabase& db)
{
    return db.names(DbSchema::ChemicalsTable);
}

// Keeps three outcomes apart: a failure, a success holding no record, and a success holding one.
// The record carries the name as stored, which may be spelled differently from the one asked for.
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
    // The same type and biodegradation choice, then every input they use, on both sides.
    using namespace InputFields;
    const ChemicalRecord& stored = *found.value();
    // Taken from the entry alone; the next line requires the stored type and biodegradation choice
    // to match, so a difference in an input the entry does not use is ignored.
    const ChemicalChoice choice = ChoiceOf(chem);
    bool same = stored.Type == chem.Type && on(stored.UseReadyTest) == on(chem.UseReadyTest);
    for (const Field& f : DbSchema::ChemicalColumns)
        same = same &&
               (!f.isNumber() || !AppliesTo(f, choice) || ValueIn(stored, f) == ValueIn(chem, f));
    // The optional inputs that the entry's type and dissociation use, where the file keeps them.
    if (db.hasOptionalColumns())
        for (const Field& f : DbSchema::ChemicalOptionalColumns)
            same = same && (!AppliesTo(f, choice) ||
                            (f.chemicalWhole ? stored.*f.chemicalWhole == chem.*f.chemicalWhole
                                             : OptionalIn(stored, f) == OptionalIn(chem, f)));
    // Only texts this layout has columns for are compared; otherwise an entry with a text the
    // database cannot hold would differ from its stored row even right after saving.
    const auto texts = DbSchema::textColumnsAt(DbSchema::ChemicalTextColumns, db.layout());
    same = same && std::all_of(texts.begin(), texts.end(), [&](const TextField* f) {
               return stored.*f->chemical == chem.*f->chemical;
           });
    return same ? StoredMatch::Same : StoredMatch::Differs;
}

// Matches names as FindChemicalFolded does but never loads the row, so a chemical with unreadable
// values still counts as stored.
QResult<bool> IsChemicalStored(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::ChemicalsTable, name);
    if (!row)
        return row.error();
    return row->has_value();
}

} // namespace modDBChemOps
