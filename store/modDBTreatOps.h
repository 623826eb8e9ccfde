// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Systems" table of treatment plants: load, add, save changes, delete, compare, the list of
// names in table order and the lower-case "already stored" test. Only the tank columns of tanks
// 0 to NumberOfTanks - 1 are ever read, written or compared.

#include "model/SimulationRecords.h"
#include "store/ModelDatabase.h"

#include <QStringList>

namespace modDBTreatOps {

// The reference plant, which can be neither changed nor deleted.
inline const QString OriginalSystem = QStringLiteral("Original System");
// True for the reference plant's name in any letter case, spacing or width, and for a name that
// reads like it in another alphabet.
bool IsProtectedPlantName(const QString& name);
// The sentence that refuses to change or delete the reference plant.
QString ProtectedPlantSentence();

// The plant stored under exactly this name; an all-zero record (tank Type 0 in every slot,
// Name empty) when none is.
QResult<PlantRecord> LoadSystem(ModelDatabase& db, const QString& name);
// The plant stored in the row rowid; an all-zero record when there is no such row.
QResult<PlantRecord> LoadSystemRow(ModelDatabase& db, qint64 rowid);
QResult<> AddSystem(ModelDatabase& db, const PlantRecord& plant);
// Save and delete refuse the reference plant (in any letter case), whoever asks.
QResult<> SaveSystemChanges(ModelDatabase& db, const PlantRecord& plant);
QResult<> DeleteSystem(ModelDatabase& db, const QString& name);
// Removes the rows with exactly these names in one transaction: all of them, or none when one
// is the reference plant or is not stored (any more).
QResult<> DeleteSystems(ModelDatabase& db, const QStringList& names);
// Removes these rows themselves (a list's selection), each only while it holds its name: all of
// them in one transaction, or none when one is gone or is the reference plant.
QResult<> DeleteSystemRows(ModelDatabase& db, const QList<ModelDatabase::StoredRow>& rows);

// How a plant compares with the table (its inputs, under its name in lower case).
using ::StoredMatch;
QResult<StoredMatch> CompareSystem(ModelDatabase& db, const PlantRecord& plant);

QResult<QStringList> SystemNames(ModelDatabase& db);
QResult<bool> IsSystemStored(ModelDatabase& db, const QString& name);
// The stored spelling of the first name that equals this one in lower case; empty when none.
QResult<QString> StoredSystemName(ModelDatabase& db, const QString& name);

} // namespace modDBTreatOps
