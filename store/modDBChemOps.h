// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Chemicals" table: load, add, save changes and delete by name, the list of names in table
// order and the lower-case "already stored" test.

#include "model/SimulationRecords.h"
#include "store/ModelDatabase.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace modDBChemOps {

// The record stored under exactly this name (letter case counts); an all-zero record with an
// empty Name when none is. Only the table's eighteen input columns and, when the file has them,
// the descriptive texts are filled.
QResult<ChemicalRecord> LoadChemical(ModelDatabase& db, const QString& name);
// Reads stored chemicals by their rowid through one prepared statement, as LoadChemical reads
// them: for reading back many rows in one go.
class ChemicalRowReader {
public:
    explicit ChemicalRowReader(ModelDatabase& db);
    QResult<ChemicalRecord> read(qint64 rowid);
    // Reads every row from rowid first on in rowid order through one statement, handing each
    // to seen; stops early when seen returns false. Returns a failure of the database.
    QResult<>
    readFrom(qint64 first,
             const std::function<bool(qint64 rowid, QResult<ChemicalRecord>&& chem)>& seen);

private:
    ModelDatabase& m_db;
    QSqlQuery m_query;
};
// Every stored chemical in table order through one statement, its inputs without the descriptive
// texts (what a computation takes), each handed to seen with its stored name as read: the record
// or the refusal of a stored whole number or yes/no value that is not one. Stops early when seen
// returns false. Returns a failure of the database.
QResult<>
ReadChemicalInputs(ModelDatabase& db,
                   const std::function<bool(QString name, QResult<ChemicalRecord>&& chem)>& seen);
// Appends a row with all eighteen columns (and the texts, when the file has them) from the
// record.
QResult<> AddChemical(ModelDatabase& db, const ChemicalRecord& chem);
// Overwrites every column of the row whose Name equals the record's Name exactly; no such row
// changes nothing.
QResult<> SaveChemicalChanges(ModelDatabase& db, const ChemicalRecord& chem);
// Removes the row with exactly this name; no such row changes nothing.
QResult<> DeleteChemical(ModelDatabase& db, const QString& name);
// Removes the rows with exactly these names in one transaction: all of them, or, when one is
// not stored (any more), none.
QResult<> DeleteChemicals(ModelDatabase& db, const QStringList& names);
// Removes these rows themselves (a list's selection), each only while it holds its name: all of
// them in one transaction, or none.
QResult<> DeleteChemicalRows(ModelDatabase& db, const QList<ModelDatabase::StoredRow>& rows);

// Every stored name, in table order.
QResult<QStringList> ChemicalNames(ModelDatabase& db);
// The first stored row whose name equals this one in lower case (any alphabet), if any.
QResult<std::optional<ChemicalRecord>> FindChemicalFolded(ModelDatabase& db, const QString& name);
QResult<bool> IsChemicalStored(ModelDatabase& db, const QString& name);
// How a chemical compares with the table: the inputs its type and biodegradation choice use and
// its descriptive texts, against the row whose name equals its name in lower case.
QResult<StoredMatch> CompareChemical(ModelDatabase& db, const ChemicalRecord& chem);

} // namespace modDBChemOps
