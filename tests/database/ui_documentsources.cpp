// SPDX-License-Identifier: GPL-3.0-or-later
// How the simulation's chemical and plant compare with their stored rows, as a document's sources
// and the main window's summary mark them.
#include "database/DocumentSources.h"
#include "model/SimulationState.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using modSimDocument::StoredState;

TEST(DocumentSources, EachComparisonGivesItsMarkAndAnUnreadTableIsNotCompared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    dbtest::makeSampleDatabase(path);
    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    SimulationState s;
    s.Chemical =
        modDBChemOps::LoadChemical(db, modDBChemOps::ChemicalNames(db).value().front()).value();
    s.Plant = modDBTreatOps::LoadSystem(db, modDBTreatOps::SystemNames(db).value().front()).value();

    modSimDocument::Sources sources = DocumentSources::Of(db, s);
    EXPECT_EQ(sources.database, db.path());
    EXPECT_EQ(sources.chemical, StoredState::SameAsStored);
    EXPECT_EQ(sources.plant, StoredState::SameAsStored);

    s.Chemical.MolarMass *= 2;
    s.Plant.Name = "A plant of no row";
    sources = DocumentSources::Of(db, s);
    EXPECT_EQ(sources.chemical, StoredState::DiffersFromStored);
    EXPECT_EQ(sources.plant, StoredState::NotInDatabase);

    ModelDatabase closed;
    sources = DocumentSources::Of(closed, s);
    EXPECT_EQ(sources.chemical, StoredState::NotCompared);
    EXPECT_EQ(sources.plant, StoredState::NotCompared);

    const QResult<StoredMatch> failed = QFailure{QStringLiteral("The table could not be read.")};
    EXPECT_EQ(DocumentSources::StateOf(failed), StoredState::NotCompared);
}

} // namespace
