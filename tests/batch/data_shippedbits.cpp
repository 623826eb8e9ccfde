// SPDX-License-Identifier: GPL-3.0-or-later
// Every shipped chemical in every shipped plant, prepared as the batch prepares them: every
// number of each computation bit for bit as recorded.
#include "model/modFendraCalcs.h"
#include "store/StoredInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/ResultBits.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Loads all stored chemicals and plants by name from a fresh sample database, simulates each pair
// and turns its records and result into one text line. The lines run chemical by chemical, plants
// inside, so the comparison with the recorded file also depends on the order of the stored names.
TEST(ShippedResultBits, EveryShippedPairKeepsEveryDigit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    dbtest::makeSampleDatabase(path);
    ModelDatabase db;
    ASSERT_TRUE(db.openReadOnly(path).ok());
    const StoredInputs::Chosen chosen = StoredInputs::Load(
        db, modDBChemOps::ChemicalNames(db).value(), modDBTreatOps::SystemNames(db).value());
    ASSERT_TRUE(chosen.status.ok());
    // Lower bounds, because an empty load would leave the loops below with nothing to compute.
    ASSERT_GE(chosen.chemicals.size(), 10u);
    ASSERT_GE(chosen.plants.size(), 4u);

    std::vector<std::string> lines;
    for (const auto& chemical : chosen.chemicals) {
        ASSERT_TRUE(chemical.ready()) << chemical.problem;
        for (const auto& plant : chosen.plants) {
            ASSERT_TRUE(plant.ready()) << plant.problem;
            // The loaded records are const and serve several pairs, so each pair computes on its
            // own copies and fresh totals.
            ChemicalRecord c = chemical.record;
            PlantRecord p = plant.record;
            MassBalanceTotals m;
            m.InflowChemConc_gm3 = 2;
            TypeArray readyTest{};
            const Result<> r = modFendraCalcs::ComputeSimulation(c, p, m, readyTest);
            lines.push_back(
                ResultBits::Line(c.Name + " in " + p.Name, ResultBits::Of(c, p, m, readyTest, r)));
        }
    }

    const std::string file = FENDRA_TEST_DATA "/result_bits_shipped.txt";
    // A recording run ends as skipped, since comparing the lines with a file just written from
    // them would prove nothing.
    if (ResultBits::RecordIfAsked(file, lines))
        GTEST_SKIP() << "recorded " << file;
    EXPECT_EQ(lines, ResultBits::ReadLines(file)) << file;
}
