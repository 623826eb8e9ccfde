// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/modDBTreatOps.h"

#include "core/NameRules.h"
#include "store/DbSchema.h"

#include <algorithm>
#include <cstdint>

namespace modDBTreatOps {

namespace {

constexpr int TankColumnCount = int(DbSchema::TankColumnPrefixes.size());

// Tanks whose columns travel with a plant: 0 to NumberOfTanks - 1, within the stored three.
int tanksInUse(int numberOfTanks)
{
    return std::clamp(numberOfTanks, 0, DbSchema::StoredTanks);
}

QStringList plantColumns()
{
    QStringList columns;
    for (const auto& c : DbSchema::SystemColumns)
        columns << QString::fromLatin1(c.column);
    return columns;
}

QStringList tankColumns(int tanks)
{
    QStringList columns;
    for (int n = 0; n < tanks; ++n)
        for (int i = 0; i < TankColumnCount; ++i)
            columns << DbSchema::tankColumn(i, n);
    return columns;
}

// Plant values in the order of DbSchema::SystemColumns, then the twelve values of each tank in
// use in the order of DbSchema::TankColumnPrefixes.
void bindPlant(QSqlQuery& q, const PlantRecord& p)
{
    for (const auto& f : DbSchema::SystemColumns)
        q.addBindValue(DbSchema::storedValue(p, f));
    for (int n = 0; n < tanksInUse(p.NumberOfTanks); ++n)
        for (const auto& f : DbSchema::TankColumnPrefixes)
            q.addBindValue(DbSchema::storedValue(p.Tanks[n], f));
}

// The columns after the tanks' that the file has: the descriptive texts (version 2 on), then the
// optional conditions (version 3 on).
QStringList textColumns(const ModelDatabase& db)
{
    QStringList columns = DbSchema::textColumnNames(DbSchema::SystemTextColumns, db.layout());
    if (db.hasOptionalColumns())
        columns << DbSchema::optionalColumnNames(DbSchema::SystemOptionalColumns);
    return columns;
}

void bindTexts(QSqlQuery& q, const PlantRecord& p, const ModelDatabase& db)
{
    for (const auto* f : DbSchema::textColumnsAt(DbSchema::SystemTextColumns, db.layout()))
        q.addBindValue(DbSchema::text(p.*f->plant));
    if (db.hasOptionalColumns())
        for (const auto& f : DbSchema::SystemOptionalColumns)
            q.addBindValue(DbSchema::storedValue(p, f));
}

// The columns of textColumns from column i of the query on into p.
void readTexts(const QSqlQuery& q, int i, PlantRecord& p, const ModelDatabase& db,
               std::optional<QFailure>& problem)
{
    for (const auto* f : DbSchema::textColumnsAt(DbSchema::SystemTextColumns, db.layout()))
        p.*f->plant = q.value(i++).toString().toStdString();
    if (db.hasOptionalColumns())
        for (const auto& f : DbSchema::SystemOptionalColumns)
            DbSchema::readStored(p, f, q.value(i++), problem);
}

// The twelve tank columns of tank n starting at column i of the query; problem receives the
// refusal of a stored whole number or yes/no value that is not one.
TankRecord readTank(const QSqlQuery& q, int i, int n, std::optional<QFailure>& problem)
{
    TankRecord t;
    for (const auto& f : DbSchema::TankColumnPrefixes)
        DbSchema::readStored(t, f, n, q.value(i++), problem);
    return t;
}

// The plant columns from the query's first column on into p: name, number of tanks and numbers.
void readPlant(const QSqlQuery& q, PlantRecord& p, std::optional<QFailure>& problem)
{
    int i = 0;
    for (const auto& f : DbSchema::SystemColumns)
        DbSchema::readStored(p, f, q.value(i++), problem);
}

bool sameFlag(VbBool a, VbBool b)
{
    return (a != VbFalse) == (b != VbFalse);
}

// Every input of the tanks, whether or not its option is on.
bool sameTankInputs(const TankRecord& a, const TankRecord& b)
{
    for (const auto& f : DbSchema::TankColumnPrefixes) {
        const bool same = f.tankWhole  ? a.*f.tankWhole == b.*f.tankWhole
                          : f.tankFlag ? sameFlag(a.*f.tankFlag, b.*f.tankFlag)
                                       : InputFields::ValueIn(a, f) == InputFields::ValueIn(b, f);
        if (!same)
            return false;
    }
    return true;
}

// Every number zero, Name empty, every tank slot Type 0: what a load finds for a missing name.
PlantRecord emptyPlant()
{
    PlantRecord p;
    for (TankRecord& t : p.Tanks)
        t.Type = 0;
    return p;
}

// The row's columns, stepped onto the row; false when it is gone or cannot be read (status then
// says why).
bool selectRow(ModelDatabase& db, QSqlQuery& q, const QStringList& columns, qint64 rowid,
               QResult<>& status)
{
    q = db.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
            .arg(DbSchema::columnNames(columns), DbSchema::quoted(DbSchema::SystemsTable)));
    q.addBindValue(rowid);
    return db.execute(q, status) && db.nextRow(q, status);
}

QString notStored(const QString& name)
{
    return QStringLiteral("No treatment plant named \"%1\" is stored in the database, so "
                          "nothing was changed.")
        .arg(name);
}

} // namespace

bool IsProtectedPlantName(const QString& name)
{
    // The same name in any spacing, letter case, character width or invisible characters, or a
    // name that reads like it in another alphabet.
    return NameRules::LookAlikeKey(name) == NameRules::LookAlikeKey(OriginalSystem);
}

QString ProtectedPlantSentence()
{
    return QStringLiteral("The treatment plant \"%1\" is protected; it can be neither changed nor "
                          "deleted.")
        .arg(OriginalSystem);
}

QResult<PlantRecord> LoadSystem(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRow(DbSchema::SystemsTable, name);
    if (!row)
        return row.error();
    if (!row.value())
        return emptyPlant();
    return LoadSystemRow(db, **row);
}

QResult<PlantRecord> LoadSystemRow(ModelDatabase& db, qint64 rowid)
{
    const QStringList columns =
        plantColumns() + tankColumns(DbSchema::StoredTanks) + textColumns(db);
    QSqlQuery q(db.connection());
    QResult<> status;
    PlantRecord p = emptyPlant();
    if (selectRow(db, q, columns, rowid, status)) {
        std::optional<QFailure> problem;
        // A stored number of tanks outside 1 to 3 stays in the record, so that the entry check
        // names it; only the stored tanks are read. One the record cannot hold is refused here.
        readPlant(q, p, problem);
        for (int n = 0; n < tanksInUse(p.NumberOfTanks); ++n)
            p.Tanks[n] =
                readTank(q, int(DbSchema::SystemColumns.size()) + n * TankColumnCount, n, problem);
        readTexts(q, int(DbSchema::SystemColumns.size()) + DbSchema::StoredTanks * TankColumnCount,
                  p, db, problem);
        if (problem)
            return *problem;
    }
    return WithStatus(status, std::move(p));
}

QResult<> AddSystem(ModelDatabase& db, const PlantRecord& plant)
{
    const QStringList columns =
        plantColumns() + tankColumns(tanksInUse(plant.NumberOfTanks)) + textColumns(db);
    return db.insertNamed(DbSchema::SystemsTable, QString::fromStdString(plant.Name),
                          DbSchema::insertStatement(DbSchema::SystemsTable, columns),
                          [&](QSqlQuery& q) {
                              bindPlant(q, plant);
                              bindTexts(q, plant, db);
                          });
}

QResult<> SaveSystemChanges(ModelDatabase& db, const PlantRecord& plant)
{
    const QString name = QString::fromStdString(plant.Name);
    if (IsProtectedPlantName(name))
        return QFailure(ProtectedPlantSentence());
    const QStringList columns =
        plantColumns() + tankColumns(tanksInUse(plant.NumberOfTanks)) + textColumns(db);
    return db.change(
        DbSchema::updateStatement(DbSchema::SystemsTable, columns),
        [&](QSqlQuery& q) {
            bindPlant(q, plant);
            bindTexts(q, plant, db);
            q.addBindValue(name);
        },
        notStored(name));
}

QResult<> DeleteSystem(ModelDatabase& db, const QString& name)
{
    if (IsProtectedPlantName(name))
        return QFailure(ProtectedPlantSentence());
    return db.change(
        DbSchema::deleteStatement(DbSchema::SystemsTable),
        [&](QSqlQuery& q) { q.addBindValue(name); }, notStored(name));
}

QResult<> DeleteSystemRows(ModelDatabase& db, const QList<ModelDatabase::StoredRow>& rows)
{
    for (const ModelDatabase::StoredRow& row : rows) {
        if (IsProtectedPlantName(row.name))
            return QFailure(ProtectedPlantSentence());
    }
    return db.deleteRows(DbSchema::SystemsTable, rows, notStored);
}

QResult<> DeleteSystems(ModelDatabase& db, const QStringList& names)
{
    for (const QString& name : names) {
        if (IsProtectedPlantName(name))
            return QFailure(ProtectedPlantSentence());
    }
    return db.deleteNamed(DbSchema::SystemsTable, names, notStored);
}

QResult<StoredMatch> CompareSystem(ModelDatabase& db, const PlantRecord& plant)
{
    const auto row = db.findRowFolded(DbSchema::SystemsTable, QString::fromStdString(plant.Name));
    if (!row)
        return row.error();
    if (!row.value())
        return StoredMatch::NotStored;
    // Only the tank columns of the record's own tanks are read; they are compared only when the
    // stored number of tanks is the same.
    const int tanks = tanksInUse(plant.NumberOfTanks);
    QSqlQuery q(db.connection());
    QResult<> status;
    StoredMatch match = StoredMatch::NotStored;
    if (selectRow(db, q, plantColumns() + tankColumns(tanks) + textColumns(db), **row, status)) {
        // A stored value that is not a whole number or yes/no value differs from any entry.
        std::optional<QFailure> problem;
        PlantRecord stored;
        readPlant(q, stored, problem);
        bool same = !problem;
        for (const auto& f : DbSchema::SystemColumns)
            same = same && (f.plantCount ? stored.*f.plantCount == plant.*f.plantCount
                                         : !f.isNumber() || InputFields::ValueIn(stored, f) ==
                                                                InputFields::ValueIn(plant, f));
        for (int n = 0; same && n < tanks; ++n)
            same = sameTankInputs(
                       readTank(q, int(DbSchema::SystemColumns.size()) + n * TankColumnCount, n,
                                problem),
                       plant.Tanks[n]) &&
                   !problem;
        readTexts(q, int(DbSchema::SystemColumns.size()) + tanks * TankColumnCount, stored, db,
                  problem);
        for (const auto* f : DbSchema::textColumnsAt(DbSchema::SystemTextColumns, db.layout()))
            same = same && stored.*f->plant == plant.*f->plant;
        if (db.hasOptionalColumns())
            for (const auto& f : DbSchema::SystemOptionalColumns)
                same =
                    same && InputFields::OptionalIn(stored, f) == InputFields::OptionalIn(plant, f);
        match = same ? StoredMatch::Same : StoredMatch::Differs;
    }
    return WithStatus(status, match);
}

QResult<QStringList> SystemNames(ModelDatabase& db)
{
    return db.names(DbSchema::SystemsTable);
}

QResult<bool> IsSystemStored(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::SystemsTable, name);
    if (!row)
        return row.error();
    return row->has_value();
}

QResult<QString> StoredSystemName(ModelDatabase& db, const QString& name)
{
    const auto row = db.findRowFolded(DbSchema::SystemsTable, name);
    if (!row)
        return row.error();
    QResult<> status;
    QString stored;
    if (row.value()) {
        QSqlQuery q(db.connection());
        if (selectRow(db, q, {QStringLiteral("Name")}, **row, status))
            stored = q.value(0).toString();
    }
    return WithStatus(status, stored);
}

} // namespace modDBTreatOps
