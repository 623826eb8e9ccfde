// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <cmath>
#include <functional>

namespace {

using namespace modDBTreatOps;
using dbtest::RawConnection;

// A tank whose twelve inputs all differ from those of other tanks and plants; its derived fields
// are set too, and must not travel to the table.
TankRecord tank(int type, float seed)
{
    TankRecord t;
    t.Type = type;
    t.Area = 600.5f + seed;
    t.Depth = 4.25f + seed;
    t.OutflowVSSConc = 60.1f + seed;
    t.UseAeration = type == TankAeration ? VbTrue : VbFalse;
    t.AerationRate = type == TankAeration ? 6000.3f + seed : 0;
    t.BiosolidsFraction = 0.0025f + seed / 1000;
    t.UseRecycle = type == TankSettling ? VbTrue : VbFalse;
    t.RecycleFlow = type == TankSettling ? 0.55f : 0;
    t.UseRemove = VbTrue;
    t.RemoveFlow = 0.005f + seed / 1000;
    t.SludgeConc = 7500.7f + seed;
    t.TankVolume = 99;
    t.Fugacity = 1;
    return t;
}

PlantRecord plant(const std::string& name, int tanks, float seed)
{
    PlantRecord p;
    p.Name = name;
    p.NumberOfTanks = std::uint8_t(tanks);
    p.InfluentFlow = 1000.1f + seed;
    p.InfluentVSSConc = 150.2f + seed;
    p.MTCLiquid = 0.0512f + seed;
    p.MTCGas = 5.13f + seed;
    const int types[] = {TankPrimary, TankAeration, TankSettling};
    for (int n = 0; n < tanks; ++n)
        p.Tanks[n] = tank(types[n], seed + 10 * n);
    p.BiosolidsDensity = 1000;
    p.MTCOverall = 0.04f;
    p.EffluentFlow = 985;
    return p;
}

void expectSameTankInputs(const TankRecord& a, const TankRecord& b)
{
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.Area, b.Area);
    EXPECT_EQ(a.Depth, b.Depth);
    EXPECT_EQ(a.OutflowVSSConc, b.OutflowVSSConc);
    EXPECT_EQ(a.UseAeration, b.UseAeration);
    EXPECT_EQ(a.AerationRate, b.AerationRate);
    EXPECT_EQ(a.BiosolidsFraction, b.BiosolidsFraction);
    EXPECT_EQ(a.UseRecycle, b.UseRecycle);
    EXPECT_EQ(a.RecycleFlow, b.RecycleFlow);
    EXPECT_EQ(a.UseRemove, b.UseRemove);
    EXPECT_EQ(a.RemoveFlow, b.RemoveFlow);
    EXPECT_EQ(a.SludgeConc, b.SludgeConc);
}

// The loaded record holds the plant's inputs and its tanks' inputs, and zero everywhere else:
// computed fields and the slots beyond the last tank (Type 0 there).
void expectLoadedAs(const PlantRecord& loaded, const PlantRecord& p)
{
    EXPECT_EQ(loaded.Name, p.Name);
    EXPECT_EQ(loaded.NumberOfTanks, p.NumberOfTanks);
    EXPECT_EQ(loaded.InfluentFlow, p.InfluentFlow);
    EXPECT_EQ(loaded.InfluentVSSConc, p.InfluentVSSConc);
    EXPECT_EQ(loaded.MTCLiquid, p.MTCLiquid);
    EXPECT_EQ(loaded.MTCGas, p.MTCGas);
    EXPECT_EQ(loaded.BiosolidsDensity, 0);
    EXPECT_EQ(loaded.MTCOverall, 0);
    EXPECT_EQ(loaded.EffluentFlow, 0);
    TankRecord empty;
    empty.Type = 0;
    for (int n = 0; n < TankSlots; ++n) {
        SCOPED_TRACE(n);
        expectSameTankInputs(loaded.Tanks[n], n < p.NumberOfTanks ? p.Tanks[n] : empty);
        EXPECT_EQ(loaded.Tanks[n].TankVolume, 0);
        EXPECT_EQ(loaded.Tanks[n].Fugacity, 0);
    }
}

class PlantTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("dbFendra.mdb"));
        const QResult<> status = db.open(path);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
    }
    void add(const PlantRecord& p)
    {
        const QResult<> status = AddSystem(db, p);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
    }
    QVariantList stored(const char* column)
    {
        RawConnection raw(path);
        return raw.column(QStringLiteral("SELECT ifnull(\"%1\", 'none') FROM \"Systems\" ORDER BY "
                                         "rowid")
                              .arg(QString::fromUtf8(column)));
    }
    QTemporaryDir dir;
    QString path;
    ModelDatabase db;
};

TEST_F(PlantTable, PlantsOfOneToThreeTanksReadBackAsStored)
{
    const PlantRecord plants[] = {plant("Lagoon", 1, 0), plant("Two tanks", 2, 1),
                                  plant("Original System", 3, 2)};
    for (const auto& p : plants)
        add(p);
    EXPECT_EQ(SystemNames(db).value(),
              QStringList({QStringLiteral("Lagoon"), QStringLiteral("Two tanks"),
                           QStringLiteral("Original System")}));
    for (const auto& p : plants) {
        SCOPED_TRACE(p.Name);
        const auto read = LoadSystem(db, QString::fromStdString(p.Name));
        const PlantRecord& loaded = read.value();
        EXPECT_TRUE(read.ok());
        expectLoadedAs(loaded, p);
        EXPECT_EQ(CompareSystem(db, loaded).value(), StoredMatch::Same);
        EXPECT_EQ(CompareSystem(db, p).value(), StoredMatch::Same);
    }
    // Only the tanks in use are written; booleans are stored as 0/1.
    const QVariant none(QStringLiteral("none"));
    EXPECT_EQ(stored("Type (Tank 1)"), QVariantList({none, 1, 1}));
    EXPECT_EQ(stored("Sludge Conc (Tank 2)"), QVariantList({none, none, 7500.7f + 22}));
    EXPECT_EQ(stored("useRecycle (Tank 2)"), QVariantList({none, none, 1}));
    EXPECT_EQ(stored("useAeration (Tank 2)"), QVariantList({none, none, 0}));
}

TEST_F(PlantTable, LoweredToTwoTanksLoadsTwoAndComparesEqual)
{
    add(plant("Aerated Lagoon", 3, 0));
    PlantRecord lowered = LoadSystem(db, QStringLiteral("Aerated Lagoon")).value();
    lowered.NumberOfTanks = 2;
    lowered.Tanks[1].Area = 2000;
    lowered.Tanks[2] = TankRecord{};
    ASSERT_TRUE(SaveSystemChanges(db, lowered).ok());

    const PlantRecord loaded = LoadSystem(db, QStringLiteral("Aerated Lagoon")).value();
    expectLoadedAs(loaded, lowered);
    EXPECT_EQ(CompareSystem(db, loaded).value(), StoredMatch::Same);
    // The row keeps the former third tank's columns.
    EXPECT_EQ(stored("Type (Tank 2)"), QVariantList{2});
    EXPECT_EQ(stored("Area (Tank 2)"), QVariantList{600.5f + 20});
}

TEST_F(PlantTable, CompareFindsEachDifferenceInTheInputsInUse)
{
    const PlantRecord original = plant("Original System", 3, 0);
    add(original);
    add(plant("Two tanks", 2, 5));

    using Change = std::function<void(PlantRecord&)>;
    const std::pair<const char*, Change> differing[] = {
        {"influent flow", [](PlantRecord& p) { p.InfluentFlow += 1; }},
        {"influent VSS", [](PlantRecord& p) { p.InfluentVSSConc = 0; }},
        {"MTC liquid", [](PlantRecord& p) { p.MTCLiquid *= 2; }},
        {"MTC gas", [](PlantRecord& p) { p.MTCGas = std::nextafter(p.MTCGas, 0.0f); }},
        {"fewer tanks, the same first two", [](PlantRecord& p) { p.NumberOfTanks = 2; }},
        {"tank type", [](PlantRecord& p) { p.Tanks[2].Type = TankLagoonFacultative; }},
        {"aeration off", [](PlantRecord& p) { p.Tanks[1].UseAeration = VbFalse; }},
        {"sludge conc, last digit",
         [](PlantRecord& p) {
             p.Tanks[2].SludgeConc = std::nextafter(p.Tanks[2].SludgeConc, 1e9f);
         }},
        {"remove flow of the first tank", [](PlantRecord& p) { p.Tanks[0].RemoveFlow = 0; }},
        {"recycle on", [](PlantRecord& p) { p.Tanks[1].UseRecycle = VbTrue; }},
    };
    for (const auto& [what, change] : differing) {
        PlantRecord p = original;
        change(p);
        EXPECT_EQ(CompareSystem(db, p).value(), StoredMatch::Differs) << what;
    }
    // The stored two-tank plant against a record with three tanks whose first two match it.
    PlantRecord more = plant("Two tanks", 3, 5);
    more.Tanks[2] = original.Tanks[2];
    EXPECT_EQ(CompareSystem(db, more).value(), StoredMatch::Differs);

    const std::pair<const char*, Change> same[] = {
        {"name in other letter case", [](PlantRecord& p) { p.Name = "ORIGINAL system"; }},
        {"a slot beyond the last tank", [](PlantRecord& p) { p.Tanks[3].Area = 5; }},
        {"computed fields",
         [](PlantRecord& p) {
             p.Tanks[0].Fugacity = 3;
             p.MTCOverall = 1;
         }},
    };
    for (const auto& [what, change] : same) {
        PlantRecord p = original;
        change(p);
        EXPECT_EQ(CompareSystem(db, p).value(), StoredMatch::Same) << what;
    }
    EXPECT_TRUE(LoadSystem(db, QStringLiteral("ORIGINAL system")).value().Name.empty());
    PlantRecord unknown = original;
    unknown.Name = "Original System 2";
    EXPECT_EQ(CompareSystem(db, unknown).value(), StoredMatch::NotStored);
}

TEST_F(PlantTable, NamesKeepTheirTextAndCaseMattersOnlyForTheStoredTest)
{
    const QString name = QString::fromUtf8("Stadt \"Süd\"; Kläranlage, 'ÄRA' --");
    add(plant(name.toStdString(), 2, 0));
    EXPECT_EQ(SystemNames(db).value(), QStringList{name});
    EXPECT_EQ(QString::fromStdString(LoadSystem(db, name).value().Name), name);
    EXPECT_TRUE(IsSystemStored(db, name.toLower()).value());
    EXPECT_FALSE(IsSystemStored(db, name + QLatin1Char('x')).value());
    EXPECT_EQ(StoredSystemName(db, name.toUpper()).value(), name);
    EXPECT_TRUE(StoredSystemName(db, name + QLatin1Char('x')).value().isEmpty());

    PlantRecord changed = plant(name.toUpper().toStdString(), 2, 3);
    EXPECT_FALSE(SaveSystemChanges(db, changed).ok());
    EXPECT_FALSE(DeleteSystem(db, name.toUpper()).ok());
    expectLoadedAs(LoadSystem(db, name).value(), plant(name.toStdString(), 2, 0));
}

TEST_F(PlantTable, DeletingTheOnlyRowLeavesAnEmptyTable)
{
    add(plant("Aerated Lagoon", 3, 0));
    ASSERT_TRUE(DeleteSystem(db, QStringLiteral("Aerated Lagoon")).ok());
    EXPECT_TRUE(SystemNames(db).value().isEmpty());
    EXPECT_FALSE(IsSystemStored(db, QStringLiteral("aerated lagoon")).value());
    EXPECT_EQ(CompareSystem(db, plant("Aerated Lagoon", 3, 0)).value(), StoredMatch::NotStored);
    PlantRecord none;
    for (TankRecord& t : none.Tanks)
        t.Type = 0;
    expectLoadedAs(LoadSystem(db, QStringLiteral("Aerated Lagoon")).value(), none);
    EXPECT_FALSE(DeleteSystem(db, QStringLiteral("Aerated Lagoon")).ok());
    EXPECT_FALSE(SaveSystemChanges(db, plant("Aerated Lagoon", 3, 0)).ok());
}

// The table itself refuses to change or delete the reference plant, in any letter case, whoever
// calls it; adding it is not refused by this rule.
TEST_F(PlantTable, TheReferencePlantIsNeitherChangedNorDeleted)
{
    add(plant("Original System", 3, 0));
    for (const char* spelling : {"Original System", "ORIGINAL SYSTEM", "original system"}) {
        SCOPED_TRACE(spelling);
        PlantRecord changed = plant(spelling, 3, 0);
        changed.InfluentFlow += 1;
        const QResult<> saved = SaveSystemChanges(db, changed);
        EXPECT_FALSE(saved.ok());
        EXPECT_TRUE(saved.message().contains(QStringLiteral("protected")));
        EXPECT_FALSE(DeleteSystem(db, QString::fromLatin1(spelling)).ok());
    }
    expectLoadedAs(LoadSystem(db, QStringLiteral("Original System")).value(),
                   plant("Original System", 3, 0));
}

// Names are one name whatever their spacing, letter case or character width; a name that reads
// like a stored one in another alphabet is refused, and so is every look-alike of the reference
// plant. Untidy names and names with control characters never reach the table.
TEST_F(PlantTable, SameAndLookAlikeNamesAreRefused)
{
    add(plant("Original System", 3, 0));
    add(plant("Aerated Lagoon", 2, 1));
    struct Case {
        const char* name;
        const char* refusal; // a word of the refusal; nullptr when the name is stored
    };
    const Case cases[] = {
        {" Original System", "white space"},
        {"Original System ", "white space"},
        {"Original  System", "white space"},
        {"ORIGINAL SYSTEM", "already stored"},
        {"\xEF\xBC\xAF"
         "riginal System",
         "already stored"}, // fullwidth O
        {"\xD0\x9E"
         "riginal System",
         "reads like"}, // Cyrillic O
        {"Aerated Lag\xCE\xBF"
         "on",
         "reads like"}, // Greek omicron
        {"Aerated\tLagoon", "control character"},
        {"Tank\nFarm", "control character"},
        {"Pond", nullptr},
        {"\xD0\x9F\xD1\x80\xD1\x83\xD0\xB4", nullptr}, // a Cyrillic name of its own
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        const QResult<> added = AddSystem(db, plant(c.name, 1, 7));
        if (!c.refusal) {
            EXPECT_TRUE(added.ok()) << added.message().toStdString();
            continue;
        }
        EXPECT_FALSE(added.ok());
        EXPECT_TRUE(added.message().contains(QLatin1String(c.refusal)))
            << added.message().toStdString();
    }
    EXPECT_EQ(SystemNames(db).value().size(), 4);
    for (const char* protectedName : {" Original System", "original  system",
                                      "\xD0\x9E"
                                      "riginal System"}) {
        EXPECT_TRUE(IsProtectedPlantName(QString::fromUtf8(protectedName))) << protectedName;
    }
    EXPECT_TRUE(IsSystemStored(db, QStringLiteral("  aerated   LAGOON ")).value());
    EXPECT_EQ(StoredSystemName(db, QStringLiteral("aerated lagoon ")).value(),
              QStringLiteral("Aerated Lagoon"));
}

} // namespace
