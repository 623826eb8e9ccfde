// SPDX-License-Identifier: GPL-3.0-or-later
// The batch over the model database writes the same file as the batch computed whole in memory
// (every row loaded by name, every pair computed, the file formatted at once), for any number of
// threads, for every chosen chemical and for a choice of them.
#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "batch/StoredBatch.h"
#include "store/StoredInputs.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StoredBatchTest : public ::testing::Test {
protected:
    void make(int added)
    {
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        dbtest::makeSampleDatabase(path);
        {
            dbtest::RawConnection raw(path);
            // The shipped chemicals again under new names with their log Kow spread over the
            // range, then rows refused by a value that breaks an entry rule and by a stored value
            // that is not what its column holds.
            if (added > 0) {
                raw.exec(QStringLiteral("CREATE TEMP TABLE n(i INTEGER)"));
                raw.exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                        "FROM k WHERE i < %1) INSERT INTO n SELECT i FROM k")
                             .arg(added));
                raw.exec(QStringLiteral(
                    R"sql(CREATE TEMP TABLE shipped AS SELECT rowid AS r, * FROM "Chemicals")sql"));
                raw.exec(QStringLiteral(R"sql(
                    INSERT INTO "Chemicals" SELECT "Name" || ' #' || n.i, "Type", "MolarMass",
                        "DataTemperature_C", "WaterSolubility_g", "VapourPressure",
                        -1 + (n.i * 7919 % 8000) / 1000.0, "Kaw", "Ksw", "Kwa", "Ksa",
                        "UseReadyTest", "ReadyTestValue", "HalfLife_h(Primary)",
                        "HalfLife_h(Aeration)", "HalfLife_h(Settling)",
                        "HalfLife_h(LagoonAerated)", "HalfLife_h(LagoonFacultative)", "CAS",
                        "SMILES", "Notes", "Source(MolarMass)", "Source(WaterSolubility_g)",
                        "Source(VapourPressure)", "Source(logKow)", "Source(Kaw)", "Source(Ksw)",
                        "Source(Kwa)", "Source(Ksa)", "Source(ReadyTestValue)",
                        "Source(HalfLife_h)", "Dissociation", "pKa", "IonLogDrop", "SludgeKd_Lkg",
                        "HenryEnthalpy_kJmol", "BiodegradationTemperature_C", "Source(pKa)",
                        "Source(SludgeKd_Lkg)", "Source(HenryEnthalpy_kJmol)",
                        "Source(BiodegradationTemperature_C)"
                    FROM n JOIN shipped ON shipped.r = 1 + n.i % (SELECT count(*) FROM shipped)
                    ORDER BY n.i)sql"));
            }
            raw.exec(QStringLiteral(
                R"sql(UPDATE "Chemicals" SET "logKow" = 20 WHERE "Name" = 'Toluene')sql"));
            raw.exec(QStringLiteral(
                R"sql(UPDATE "Chemicals" SET "Type" = 1.5 WHERE "Name" = 'Phenol')sql"));
        }
        ASSERT_TRUE(db.openReadOnly(path).ok());
    }

    // The batch file as computed whole: each row loaded by its name, in table order.
    std::string whole(const QStringList& chemicals, const QStringList& plants, float dilution)
    {
        const QStringList storedChemicals = modDBChemOps::ChemicalNames(db).value();
        const QStringList storedPlants = modDBTreatOps::SystemNames(db).value();
        QStringList c, p;
        for (const QString& n : storedChemicals)
            if (chemicals.isEmpty() || chemicals.contains(n))
                c << n;
        for (const QString& n : storedPlants)
            if (plants.isEmpty() || plants.contains(n))
                p << n;
        StoredInputs::Chosen chosen = StoredInputs::Load(db, c, p);
        Analysis::BatchInput input;
        input.inflowConc_gm3 = 2;
        input.dilution = dilution;
        input.chemicals = std::move(chosen.chemicals);
        input.plants = std::move(chosen.plants);
        return modAnalysisCsv::BatchCsv(input, modBatch::RunBatch(input));
    }

    std::string streamed(const StoredBatch::Request& request, unsigned threads,
                         StoredBatch::Outcome* outcome = nullptr)
    {
        Analysis::RunControl control;
        control.threads = threads;
        std::string text;
        const StoredBatch::Outcome o =
            StoredBatch::WriteFile(db, request, control, [&text](std::string_view piece) {
                text += piece;
                return true;
            });
        EXPECT_TRUE(o.status.ok()) << o.status.message().toStdString();
        if (outcome != nullptr)
            *outcome = o;
        return text;
    }

    QTemporaryDir dir;
    ModelDatabase db;
};

TEST_F(StoredBatchTest, ShippedDataAndALargeTableGiveTheWholeFileForAnyThreads)
{
    make(20000);
    StoredBatch::Request request;
    request.inflowConc_gm3 = 2;
    request.dilution = 3.5f;
    const std::string expected = whole({}, {}, 3.5f);
    ASSERT_GT(expected.size(), 20000u * 4 * 100);
    for (unsigned threads : {1u, 2u, 5u}) {
        SCOPED_TRACE(threads);
        StoredBatch::Outcome o;
        EXPECT_TRUE(streamed(request, threads, &o) == expected);
        EXPECT_EQ(o.pairs, std::size_t(20016 * 4));
        EXPECT_EQ(o.failures, 8u); // the two refused chemicals in every plant
    }

    // A choice of chemicals and plants, asked in another order and twice: taken once each, in
    // table order; the search of the table ends with the last one asked for.
    request.chemicals = {QStringLiteral("Benzene #19985"), QStringLiteral("Phenol"),
                         QStringLiteral("Toluene #16"), QStringLiteral("Phenol")};
    request.plants = {QStringLiteral("Original System"), QStringLiteral("Aerated Lagoon")};
    const std::string chosen = whole(request.chemicals, request.plants, 3.5f);
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), '\n'), 1 + 3 * 2);
    for (unsigned threads : {1u, 5u})
        EXPECT_EQ(streamed(request, threads), chosen);
}

TEST_F(StoredBatchTest, TheShippedDataAloneAndAWindowsBlocks)
{
    make(0);
    StoredBatch::Request request;
    request.inflowConc_gm3 = 2;
    EXPECT_EQ(streamed(request, 2), whole({}, {}, request.dilution));

    // Blocks without rows: the chemicals and pairs in table order, the plants given first.
    request.rows = false;
    std::vector<std::string> names;
    std::size_t pairs = 0;
    const StoredBatch::Outcome o =
        StoredBatch::Run(db, request, {}, [&](StoredBatch::Block& block) {
            EXPECT_TRUE(block.rows.empty());
            EXPECT_EQ(block.firstChemical, names.size());
            for (const Analysis::BatchChemical& c : block.chemicals)
                names.push_back(c.record.Name);
            pairs += block.pairs.size();
            return true;
        });
    EXPECT_EQ(o.plants.size(), 4u);
    EXPECT_EQ(pairs, 16u * 4);
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "Toluene");

    // A chemical asked for that is no longer stored fails its pairs with the sentence that says
    // so, after the stored ones.
    request.chemicals = {QStringLiteral("Gone"), QStringLiteral("Benzene")};
    request.plants = {QStringLiteral("Original System")};
    request.rows = true;
    const std::string text = streamed(request, 1);
    EXPECT_NE(text.find("\nBenzene,Original System,ok,"), std::string::npos) << text;
    EXPECT_NE(text.find("\nGone,Original System,\"No chemical named \"\"Gone\"\" is stored.\",,"),
              std::string::npos)
        << text;
    EXPECT_LT(text.find("\nBenzene,"), text.find("\nGone,"));
}

} // namespace
