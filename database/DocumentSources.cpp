// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/DocumentSources.h"

#include "model/SimulationState.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

namespace DocumentSources {

modSimDocument::StoredState StateOf(const QResult<StoredMatch>& match)
{
    using modSimDocument::StoredState;
    if (!match.ok())
        return StoredState::NotCompared;
    switch (*match) {
    case StoredMatch::Same:
        return StoredState::SameAsStored;
    case StoredMatch::Differs:
        return StoredState::DiffersFromStored;
    case StoredMatch::NotStored:
        break;
    }
    return StoredState::NotInDatabase;
}

modSimDocument::Sources Of(ModelDatabase& database, const SimulationState& state)
{
    modSimDocument::Sources sources;
    sources.database = database.path();
    if (database.isOpen()) {
        sources.chemical = StateOf(modDBChemOps::CompareChemical(database, state.Chemical));
        sources.plant = StateOf(modDBTreatOps::CompareSystem(database, state.Plant));
    }
    return sources;
}

} // namespace DocumentSources
