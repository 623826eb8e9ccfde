// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one loader of stored rows for a computation: the chosen chemicals and plants read from the
// model database, checked by the entry rules of their dialogs and prepared as the dialogs hand
// them over (modSimulationInputs). The command line's run, batch and uncertainty, the Screening
// window and its "Use in Simulation" compute what it gives; a row it refuses is reported by its
// name and the field that fails, never computed. The Uncertainty and Compare windows check and
// prepare the simulation's own records the same way (PrepareSimulation).

#include "model/SimulationRecords.h"
#include "model/modSimulationInputs.h"
#include "store/ModelDatabase.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace StoredInputs {

// Why a stored row is not computed.
enum class Refusal {
    None,
    NotStored,   // no row has the name
    StoredValue, // a stored whole number or yes/no value that is not one (status names it)
    EntryRules,  // a value that breaks the entry rules of its dialog
    Database     // the database could not give the row (status says why)
};

// One stored row as the computation takes it. prepared.problem is the sentence that refuses it
// (the field, its value and the rule); a refused row keeps the name it was asked by.
template <class Record> struct Loaded {
    modSimulationInputs::Prepared<Record> prepared;
    Refusal refusal = Refusal::None;
    QResult<> status; // the read; a failure for StoredValue and Database
};

// The chemical stored under exactly this name, read, checked and prepared; stored, when given,
// receives the row as read (what the chemical dialog shows of it).
Loaded<ChemicalRecord> LoadChemical(ModelDatabase& db, const QString& name,
                                    ChemicalRecord* stored = nullptr);
// A chemical as read (a row of modDBChemOps::ReadChemicalInputs, read under name), checked and
// prepared as LoadChemical prepares it; safe to call on any thread.
Loaded<ChemicalRecord> PrepareChemical(const QResult<ChemicalRecord>& read, const QString& name);
// The same for a treatment plant, its tank types derived.
Loaded<PlantRecord> LoadPlant(ModelDatabase& db, const QString& name,
                              PlantRecord* stored = nullptr);

// The chosen chemicals and plants in the order given, each prepared or refused with its sentence
// (every pair of a refused row fails with it). status is the first failure of the database to
// give a row; that row is refused with its sentence as well.
struct Chosen {
    std::vector<modSimulationInputs::PreparedChemical> chemicals;
    std::vector<modSimulationInputs::PreparedPlant> plants;
    QResult<> status;
};
Chosen Load(ModelDatabase& db, const QStringList& chemicals, const QStringList& plants);

// The stored names a computation of many rows takes, in table order: those asked for, each once,
// or every stored one when none is asked for. missing is the first name asked for that is not
// stored (names then holds nothing).
struct Selection {
    QStringList names;
    std::optional<QString> missing;
};
Selection SelectNames(const QStringList& stored, const QStringList& asked);

// The sentence for a name asked for that no row holds: "No chemical named "Toluen" is stored in
// /home/a/dbFendra.mdb." (what: "chemical" or "treatment plant"; the name as a terminal shows it).
QString NotStoredSentence(const char* what, const QString& name, const QString& dbPath);

// The sentence that reports a refused row by its name, what is refused and why: "The stored
// chemical "Toluene" cannot be computed: The log Kow is 20; it must be from -3 to 12." (what:
// "chemical" or "treatment plant"; stored false for the simulation's own records).
QString RefusedSentence(const char* what, const QString& name, const std::string& problem,
                        bool stored = true);

// The simulation's own chemical and plant, checked and prepared as stored rows are: ok, or the
// RefusedSentence of the first record that fails.
QResult<> PrepareSimulation(const ChemicalRecord& chemical, const PlantRecord& plant,
                            ChemicalRecord& preparedChemical, PlantRecord& preparedPlant);

} // namespace StoredInputs
