// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stored chemical and a stored plant made ready for the computation exactly as the chemical,
// plant and inflow dialogs hand them over: the records cleared, their inputs copied, the tank
// types derived. Shared by every command and window that computes stored entries (one run, a
// batch, an uncertainty run), so that each computes the same simulation.

#include "model/SimulationRecords.h"
#include "model/modRecordCheck.h"

#include <string>

namespace modSimulationInputs {

// prepared receives the chemical's inputs. Fails with the sentence naming the stored value that
// breaks the entry rules (the chemical is then not to be computed).
Result<> PrepareChemical(const ChemicalRecord& stored, ChemicalRecord& prepared);

// prepared receives the plant's inputs with its tank types derived. Fails with the sentence
// naming the stored value that breaks the entry rules.
Result<> PreparePlant(const PlantRecord& stored, PlantRecord& prepared);

// A chemical or plant made ready for the computation, or refused. record holds the inputs as the
// dialogs hand them over (and the name, also when refused); problem is the sentence that refuses
// it, naming the field, its value and the rule ("" when it may be computed); column is the
// refused field's database column ("" when none, or when the record as a whole is refused).
template <class Record> struct Prepared {
    Record record;
    std::string problem{};
    std::string column{};
    bool ready() const { return problem.empty(); }
};
using PreparedChemical = Prepared<ChemicalRecord>;
using PreparedPlant = Prepared<PlantRecord>;

// PrepareChemical and PreparePlant with their outcome in the result.
PreparedChemical Chemical(const ChemicalRecord& stored);
PreparedPlant Plant(const PlantRecord& stored);

} // namespace modSimulationInputs
