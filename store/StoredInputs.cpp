// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoredInputs.h"

#include "core/ShownText.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QSet>

namespace StoredInputs {

namespace {

// The row as read, checked and prepared, or the reason it is refused.
template <class Record, class Prepare>
Loaded<Record> loaded(const QResult<Record>& read, const QString& name, const char* what,
                      Prepare prepare)
{
    Loaded<Record> out;
    out.status = StatusOf(read);
    if (read.impossibleValue()) {
        out.refusal = Refusal::StoredValue;
        out.prepared.problem = read.message().toStdString();
        out.prepared.column = read.field().toStdString();
    } else if (!read) {
        out.refusal = Refusal::Database;
        out.prepared.problem = read.message().toStdString();
    } else if (read.value().Name.empty()) {
        out.refusal = Refusal::NotStored;
        out.prepared.problem = QStringLiteral("No %1 named \"%2\" is stored.")
                                   .arg(QLatin1String(what), name)
                                   .toStdString();
    } else {
        out.prepared = prepare(read.value());
        if (!out.prepared.ready())
            out.refusal = Refusal::EntryRules;
    }
    if (out.refusal != Refusal::None && out.refusal != Refusal::EntryRules)
        out.prepared.record.Name = name.toStdString();
    return out;
}

} // namespace

Loaded<ChemicalRecord> LoadChemical(ModelDatabase& db, const QString& name, ChemicalRecord* stored)
{
    const QResult<ChemicalRecord> read = modDBChemOps::LoadChemical(db, name);
    if (stored)
        *stored = read.value();
    return loaded(read, name, "chemical", modSimulationInputs::Chemical);
}

Loaded<ChemicalRecord> PrepareChemical(const QResult<ChemicalRecord>& read, const QString& name)
{
    return loaded(read, name, "chemical", modSimulationInputs::Chemical);
}

Loaded<PlantRecord> LoadPlant(ModelDatabase& db, const QString& name, PlantRecord* stored)
{
    const QResult<PlantRecord> read = modDBTreatOps::LoadSystem(db, name);
    if (stored)
        *stored = read.value();
    return loaded(read, name, "treatment plant", modSimulationInputs::Plant);
}

Chosen Load(ModelDatabase& db, const QStringList& chemicals, const QStringList& plants)
{
    Chosen chosen;
    const auto failed = [&chosen](const QResult<>& status, Refusal refusal) {
        if (refusal == Refusal::Database && chosen.status.ok())
            chosen.status = status;
    };
    chosen.chemicals.reserve(std::size_t(chemicals.size()));
    for (const QString& name : chemicals) {
        Loaded<ChemicalRecord> row = LoadChemical(db, name);
        failed(row.status, row.refusal);
        chosen.chemicals.push_back(std::move(row.prepared));
    }
    chosen.plants.reserve(std::size_t(plants.size()));
    for (const QString& name : plants) {
        Loaded<PlantRecord> row = LoadPlant(db, name);
        failed(row.status, row.refusal);
        chosen.plants.push_back(std::move(row.prepared));
    }
    return chosen;
}

Selection SelectNames(const QStringList& stored, const QStringList& asked)
{
    Selection selection;
    if (asked.isEmpty()) {
        selection.names = stored;
        return selection;
    }
    const QSet<QString> storedSet(stored.begin(), stored.end());
    for (const QString& name : asked)
        if (!storedSet.contains(name)) {
            selection.missing = name;
            return selection;
        }
    QSet<QString> wanted(asked.begin(), asked.end());
    for (const QString& name : stored)
        if (wanted.remove(name))
            selection.names << name;
    return selection;
}

QString NotStoredSentence(const char* what, const QString& name, const QString& dbPath)
{
    return QStringLiteral("No %1 named \"%2\" is stored in %3.")
        .arg(QLatin1String(what), ShownText::OneLine(name), ShownText::OneLine(dbPath));
}

QString RefusedSentence(const char* what, const QString& name, const std::string& problem,
                        bool stored)
{
    return QStringLiteral("The %1%2 \"%3\" cannot be computed: %4")
        .arg(stored ? QStringLiteral("stored ") : QString(), QLatin1String(what), name,
             QString::fromStdString(problem));
}

QResult<> PrepareSimulation(const ChemicalRecord& chemical, const PlantRecord& plant,
                            ChemicalRecord& preparedChemical, PlantRecord& preparedPlant)
{
    modSimulationInputs::PreparedChemical c = modSimulationInputs::Chemical(chemical);
    modSimulationInputs::PreparedPlant p = modSimulationInputs::Plant(plant);
    preparedChemical = std::move(c.record);
    preparedPlant = std::move(p.record);
    if (!c.ready())
        return QFailure::refusedValue(
            RefusedSentence("chemical", QString::fromStdString(chemical.Name), c.problem, false),
            QString::fromStdString(c.column));
    if (!p.ready())
        return QFailure::refusedValue(RefusedSentence("treatment plant",
                                                      QString::fromStdString(plant.Name), p.problem,
                                                      false),
                                      QString::fromStdString(p.column));
    return {};
}

} // namespace StoredInputs
