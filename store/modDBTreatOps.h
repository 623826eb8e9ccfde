#pragma once
// The "Systems" table of treatment plants: load, add, save changes, delete, compare, the list of
// names in table order and the lower-case "already stored" test. Only the tank columns of tanks
// 0 to NumberOfTanks - 1 are ever read, written or compared.

#include "ModelDatabase.h"
#include "SimulationRecords.h"

#include <QStringList>

namespace modDBTreatOps {

// The plant stored under exactly this name; an all-zero record (tank Type 0 in every slot,
// Name empty) when none is.
PlantRecord LoadSystem(ModelDatabase& db, const QString& name, DbStatus* status = nullptr);
DbStatus AddSystem(ModelDatabase& db, const PlantRecord& plant);
DbStatus SaveSystemChanges(ModelDatabase& db, const PlantRecord& plant);
DbStatus DeleteSystem(ModelDatabase& db, const QString& name);
// 0: a row with the name in lower case holds the same inputs; 1: it differs; 2: no such row.
int CompareSystem(ModelDatabase& db, const PlantRecord& plant, DbStatus* status = nullptr);

QStringList SystemNames(ModelDatabase& db, DbStatus* status = nullptr);
bool IsSystemStored(ModelDatabase& db, const QString& name, DbStatus* status = nullptr);
// The stored spelling of the first name that equals this one in lower case; empty when none.
QString StoredSystemName(ModelDatabase& db, const QString& name, DbStatus* status = nullptr);

} // namespace modDBTreatOps
