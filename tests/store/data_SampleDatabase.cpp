// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped sample database: what it holds, and that every sample chemical computes in every
// sample plant with a closed mass balance.

#include "model/InputFields.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"
#include "model/modTankTypes.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/TankTypeCases.h"

#include <QFile>
#include <QTextStream>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

namespace {

class SampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
        dbtest::makeSampleDatabase(path);
        const QResult<> status = db.open(path);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
    }
    QTemporaryDir dir;
    ModelDatabase db;
};

TEST_F(SampleDatabase, CoversTheChemicalTypesAndBothWaysOfGivingBiodegradation)
{
    const QStringList names = modDBChemOps::ChemicalNames(db).value();
    EXPECT_GE(names.size(), 10);
    std::set<int> types;
    std::set<VbBool> readyTest;
    for (const QString& name : names) {
        const ChemicalRecord c = modDBChemOps::LoadChemical(db, name).value();
        EXPECT_EQ(QString::fromStdString(c.Name), name);
        EXPECT_GT(c.MolarMass, 0) << c.Name;
        types.insert(c.Type);
        readyTest.insert(c.UseReadyTest);
    }
    EXPECT_EQ(types, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(readyTest, (std::set<VbBool>{VbFalse, VbTrue}));
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value().Type, 1);
}

TEST_F(SampleDatabase, HoldsTheFourPlants)
{
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(),
              QStringList({QStringLiteral("Original System"), QStringLiteral("Aerated Lagoon"),
                           QStringLiteral("Facultative Lagoon"),
                           QStringLiteral("Extended Aeration Plant")}));
    const PlantRecord original =
        modDBTreatOps::LoadSystem(db, QStringLiteral("Original System")).value();
    ASSERT_EQ(original.NumberOfTanks, 3);
    EXPECT_EQ(original.Tanks[0].Type, TankPrimary);
    EXPECT_EQ(original.Tanks[0].UseRemove, VbTrue);
    EXPECT_EQ(original.Tanks[1].Type, TankAeration);
    EXPECT_EQ(original.Tanks[1].UseAeration, VbTrue);
    EXPECT_GT(original.Tanks[1].AerationRate, 0);
    EXPECT_EQ(original.Tanks[2].Type, TankSettling);
    EXPECT_EQ(original.Tanks[2].UseRecycle, VbTrue);
    EXPECT_EQ(original.Tanks[2].UseRemove, VbTrue);
    EXPECT_EQ(modDBTreatOps::LoadSystem(db, QStringLiteral("Aerated Lagoon")).value().Tanks[0].Type,
              TankLagoonAerated);
    EXPECT_EQ(
        modDBTreatOps::LoadSystem(db, QStringLiteral("Facultative Lagoon")).value().Tanks[0].Type,
        TankLagoonFacultative);
    EXPECT_EQ(modDBTreatOps::LoadSystem(db, QStringLiteral("Extended Aeration Plant"))
                  .value()
                  .NumberOfTanks,
              2);
}

// A stored plant prepared for the command line gets the types that the plant dialog's OK and
// its confirmation give the same choices; a lagoon is known by its stored type.
TEST(PrepareForSimulation, DerivesTheTypesOfTheSharedTable)
{
    for (const TankTypeCases::Case& c : TankTypeCases::Cases) {
        SCOPED_TRACE(c.name);
        PlantRecord plant;
        plant.NumberOfTanks = static_cast<std::uint8_t>(c.tanks.size());
        for (std::size_t i = 0; i < c.tanks.size(); ++i) {
            TankRecord& t = plant.Tanks[i];
            // What a confirmation of another rule may have stored: only the lagoon kind counts.
            t.Type = c.tanks[i].lagoon ? TankLagoonFacultative : TankSettling;
            t.UseAeration = c.tanks[i].aerated ? VbTrue : VbFalse;
            t.AerationRate = c.tanks[i].aerated ? 500 : 0;
        }
        // A leftover type in a high slot. In a case with two tanks, slot 4 lies past the tanks in
        // use and has to come back as TankNotInUse.
        plant.Tanks[4].Type = TankAeration;
        modTankTypes::PrepareForSimulation(plant);
        for (int i = 0; i < TankSlots; ++i) {
            // With three tanks, slots 0 to 2 take their type from the table and the later slots
            // must be unused; c.types is not read past the tank count.
            const int expected =
                i < plant.NumberOfTanks ? c.types[std::size_t(i)] : int(TankNotInUse);
            EXPECT_EQ(plant.Tanks[i].Type, expected) << "tank " << i;
        }
    }
}

// The stored sample plants already carry the types the rule gives, so they compute as stored.
TEST_F(SampleDatabase, StoredPlantsKeepTheirTypesWhenPrepared)
{
    for (const QString& name : modDBTreatOps::SystemNames(db).value()) {
        SCOPED_TRACE(name.toStdString());
        const PlantRecord stored = modDBTreatOps::LoadSystem(db, name).value();
        PlantRecord prepared = stored;
        modTankTypes::PrepareForSimulation(prepared);
        for (int i = 0; i < stored.NumberOfTanks; ++i)
            EXPECT_EQ(prepared.Tanks[i].Type, stored.Tanks[i].Type) << "tank " << i;
    }
    const PlantRecord extended =
        modDBTreatOps::LoadSystem(db, QStringLiteral("Extended Aeration Plant")).value();
    EXPECT_EQ(extended.Tanks[0].Type, TankAeration);
    EXPECT_EQ(extended.Tanks[1].Type, TankSettling);
}

// Each stored plant, prepared as the plant dialog hands it over, computes with every chemical:
// influent = effluent + total removed.
TEST_F(SampleDatabase, EveryChemicalComputesInEveryPlant)
{
    for (const QString& plantName : modDBTreatOps::SystemNames(db).value()) {
        for (const QString& chemName : modDBChemOps::ChemicalNames(db).value()) {
            SCOPED_TRACE((chemName + QStringLiteral(" in ") + plantName).toStdString());
            ChemicalRecord chem = modDBChemOps::LoadChemical(db, chemName).value();
            PlantRecord plant = modDBTreatOps::LoadSystem(db, plantName).value();
            modTankTypes::PrepareForSimulation(plant);
            MassBalanceTotals totals;
            totals.InflowChemConc_gm3 = 1;
            TypeArray readyTestHalfLives{};
            const auto result =
                modFendraCalcs::ComputeSimulation(chem, plant, totals, readyTestHalfLives);
            ASSERT_TRUE(result.ok()) << result.message();
            EXPECT_FLOAT_EQ(totals.Influent_gh, plant.InfluentFlow);
            EXPECT_NEAR(totals.Effluent_gh + plant.TotalLosses_gh, totals.Influent_gh,
                        1e-4 * totals.Influent_gh);
            EXPECT_NEAR(totals.Effluent_pct + plant.TotalLosses_pct, 100, 1e-3);
            EXPECT_GE(totals.Effluent_gh, 0);
            for (int n = 0; n < plant.NumberOfTanks; ++n) {
                EXPECT_GT(plant.Tanks[n].Fugacity, 0) << n;
                EXPECT_GE(plant.Tanks[n].Losses_gh, 0) << n;
                EXPECT_GT(plant.Tanks[n].OutflowWaterFlow, 0) << n;
            }
            // The shipped plants are what an engineer would accept: no plausibility warning.
            EXPECT_EQ(modPlausibility::Joined(modPlausibility::Check(plant, totals), "\n"), "");
        }
    }
}

// The results of a computation that every later step builds on, as the bit patterns of the
// singles: the chemical's parameters, each tank's D values, fugacity, concentrations and
// removals, and the plant's totals.
QString resultBits(const ChemicalRecord& c, const PlantRecord& p, const MassBalanceTotals& m)
{
    std::vector<float> values = {c.Temperature_K,
                                 c.MolarSolubility,
                                 c.HenrysLawConstant,
                                 c.Kow,
                                 c.Kaw,
                                 c.Ksw,
                                 c.ZAir,
                                 c.ZWater,
                                 c.ZBiosolids,
                                 p.MTCOverall,
                                 p.TotalLosses_gh,
                                 p.TotalLosses_pct,
                                 m.Effluent_gh,
                                 m.Effluent_pct};
    for (int i = 0; i < NumberOfTankTypes; ++i)
        values.insert(values.end(),
                      {c.HalfLife_h[i], c.RateConstantBiomass_h[i], c.HalfLifeBiomass_h[i]});
    for (int t = 0; t < p.NumberOfTanks; ++t) {
        const TankRecord& k = p.Tanks[t];
        values.insert(values.end(),
                      {k.DBiodegradation, k.DVolatilization, k.DOutflow, k.DRemove, k.DRecycle,
                       k.Fugacity, k.ConcWater_gm3, k.ConcBiosolids_gm3, k.Amount_g,
                       k.Biodegradation_gh, k.Biodegradation_pct, k.Volatilization_gh,
                       k.Volatilization_pct, k.RemoveFlux_gh, k.SludgeRemoval_pct, k.OutflowFlux_gh,
                       k.RecycleFlux_gh, k.ReturnedFlux_gh, k.Losses_pct});
    }
    QStringList bits;
    for (const float v : values)
        bits << QString::number(std::bit_cast<std::uint32_t>(v), 16);
    return bits.join(QLatin1Char(' '));
}

// A chemical and a plant that set none of the optional inputs compute, to the bit, what the
// program computed before they existed: every shipped chemical in every shipped plant, against
// the results recorded then (tests/data/unset_inputs_results.txt: chemical, plant, bits). So do
// they with inputs given that change nothing for them: a pH (the chemicals are neutral), an
// enthalpy and a theta at the data temperature.
TEST_F(SampleDatabase, WithoutTheOptionalInputsEveryPairComputesAsBefore)
{
    QFile file(QStringLiteral(FENDRA_TEST_DATA "/unset_inputs_results.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int pairs = 0;
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char('|'));
        if (parts.size() != 3)
            continue;
        SCOPED_TRACE((parts[0] + QStringLiteral(" in ") + parts[1]).toStdString());
        ChemicalRecord chem = modDBChemOps::LoadChemical(db, parts[0]).value();
        PlantRecord plant = modDBTreatOps::LoadSystem(db, parts[1]).value();
        ASSERT_FALSE(chem.Name.empty());
        ASSERT_FALSE(plant.Name.empty());
        ASSERT_FALSE(InputFields::SetsOptionalInput(chem) || InputFields::SetsOptionalInput(plant));
        modTankTypes::PrepareForSimulation(plant);
        for (const bool given : {false, true}) {
            ChemicalRecord c = chem;
            PlantRecord p = plant;
            if (given) {
                p.pH = 8.5f;
                p.BiodegradationTheta = 1.1f;
                c.HenryEnthalpy_kJmol = 60;
                ASSERT_TRUE(InputFields::SetsOptionalInput(c));
            }
            MassBalanceTotals totals;
            totals.InflowChemConc_gm3 = 1;
            TypeArray readyTestHalfLives{};
            ASSERT_TRUE(modFendraCalcs::ComputeSimulation(c, p, totals, readyTestHalfLives));
            EXPECT_EQ(resultBits(c, p, totals), parts[2]) << "with inputs given: " << given;
        }
        ++pairs;
    }
    EXPECT_EQ(pairs, 13 * 4);
}

} // namespace
