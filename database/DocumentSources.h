// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the simulation's chemical and plant equal their rows of the model database, as a
// document's sources and the main window's summary mark them ("not in database").

#include "documents/modSimDocument.h"
#include "store/ModelDatabase.h"

struct SimulationState;

namespace DocumentSources {

// The document's state of a comparison with the table; a table that could not be read is "not
// compared".
modSimDocument::StoredState StateOf(const QResult<StoredMatch>& match);

// The sources of the simulation in state: the database's path and, when it is open, how the
// chemical and the plant compare with their stored rows.
modSimDocument::Sources Of(ModelDatabase& database, const SimulationState& state);

} // namespace DocumentSources
