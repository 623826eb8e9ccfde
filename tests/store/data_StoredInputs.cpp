// SPDX-License-Identifier: GPL-3.0-or-later
// The one loader of stored rows for a computation: a row that passes the entry rules comes
// prepared as the dialogs hand it over; one that fails, whichever way, is refused by its name and
// the field that fails.
#include "store/StoredInputs.h"
#include "tests/support/DbTestSupport.h"

#include <gtest/gtest.h>

namespace {

class StoredInputsTest : public ::testing::Test {
protected:
    StoredInputsTest()
    {
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        dbtest::makeSampleDatabase(path);
        {
            dbtest::RawConnection raw(path);
            raw.exec(QStringLiteral(R"sql(UPDATE "Chemicals" SET "logKow" = 20
                                       WHERE "Name" = 'Toluene')sql"));
            raw.exec(QStringLiteral(R"sql(UPDATE "Chemicals" SET "HalfLife_h(Aeration)" = -10
                                       WHERE "Name" = 'Benzene')sql"));
            raw.exec(QStringLiteral(R"sql(UPDATE "Chemicals" SET "Type" = 1.5
                                       WHERE "Name" = 'Phenol')sql"));
            raw.exec(QStringLiteral(R"sql(UPDATE "Systems" SET "Depth (Tank 1)" = 0
                                       WHERE "Name" = 'Original System')sql"));
        }
        EXPECT_TRUE(db.openReadOnly(path).ok());
    }

    QTemporaryDir dir;
    ModelDatabase db;
};

TEST_F(StoredInputsTest, EachRefusedRowIsNamedWithItsField)
{
    const StoredInputs::Chosen chosen =
        StoredInputs::Load(db, {"Toluene", "Benzene", "Phenol", "Nothing", "Naphthalene"},
                           {"Original System", "Aerated Lagoon"});
    EXPECT_TRUE(chosen.status.ok());
    const struct {
        const char* name;
        const char* problem;
        const char* column;
    } chemicals[] = {
        {"Toluene", "The log Kow is 20; it must be from -3 to 12.", "logKow"},
        {"Benzene", "The Aeration half-life is -10 h; it must be above zero.",
         "HalfLife_h(Aeration)"},
        {"Phenol", "The chemical type (\"Type\") is stored as 1.5; it must be a whole number.",
         "Type"},
        {"Nothing", "No chemical named \"Nothing\" is stored.", ""},
        {"Naphthalene", "", ""},
    };
    ASSERT_EQ(chosen.chemicals.size(), std::size(chemicals));
    for (std::size_t i = 0; i < std::size(chemicals); ++i) {
        const modSimulationInputs::PreparedChemical& c = chosen.chemicals[i];
        EXPECT_EQ(c.record.Name, chemicals[i].name);
        EXPECT_EQ(c.problem, chemicals[i].problem);
        EXPECT_EQ(c.column, chemicals[i].column);
    }
    ASSERT_EQ(chosen.plants.size(), 2u);
    EXPECT_EQ(chosen.plants[0].problem, "Tank 2: the depth is 0 m; it must be above zero.");
    EXPECT_EQ(chosen.plants[0].column, "Depth (Tank 1)");
    // A plant that passes comes with its tank types derived and its unused slots cleared.
    const PlantRecord& lagoon = chosen.plants[1].record;
    EXPECT_TRUE(chosen.plants[1].ready());
    EXPECT_EQ(lagoon.Name, "Aerated Lagoon");
    EXPECT_EQ(lagoon.Tanks[0].Type, TankLagoonAerated);
    EXPECT_EQ(lagoon.Tanks[1].Type, TankNotInUse);
}

TEST_F(StoredInputsTest, OneRowComesWithWhyItIsRefusedAndTheRowAsStored)
{
    using StoredInputs::Refusal;
    ChemicalRecord stored;
    const auto toluene = StoredInputs::LoadChemical(db, QStringLiteral("Toluene"), &stored);
    EXPECT_EQ(toluene.refusal, Refusal::EntryRules);
    EXPECT_EQ(stored.logKow, 20.0f);
    EXPECT_EQ(StoredInputs::LoadChemical(db, QStringLiteral("Phenol")).refusal,
              Refusal::StoredValue);
    EXPECT_EQ(StoredInputs::LoadPlant(db, QStringLiteral("Nowhere")).refusal, Refusal::NotStored);
    const auto naphthalene = StoredInputs::LoadChemical(db, QStringLiteral("Naphthalene"));
    EXPECT_EQ(naphthalene.refusal, Refusal::None);
    EXPECT_EQ(naphthalene.prepared.record.Name, "Naphthalene");

    EXPECT_EQ(StoredInputs::RefusedSentence("chemical", QStringLiteral("Toluene"),
                                            toluene.prepared.problem),
              QStringLiteral("The stored chemical \"Toluene\" cannot be computed: The log Kow is "
                             "20; it must be from -3 to 12."));
    // The simulation's own records: refused as "the chemical", not as a stored one.
    ChemicalRecord chemical;
    PlantRecord plant;
    const PlantRecord lagoon =
        StoredInputs::LoadPlant(db, QStringLiteral("Aerated Lagoon")).prepared.record;
    EXPECT_TRUE(
        StoredInputs::PrepareSimulation(naphthalene.prepared.record, lagoon, chemical, plant).ok());
    EXPECT_EQ(StoredInputs::PrepareSimulation(stored, lagoon, chemical, plant).message(),
              QStringLiteral("The chemical \"Toluene\" cannot be computed: The log Kow is 20; it "
                             "must be from -3 to 12."));
}

} // namespace
