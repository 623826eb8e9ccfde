// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/modDBChemOps.h"
#include "tests/support/DbTestSupport.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace modDBChemOps;
using dbtest::RawConnection;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The eighteen stored inputs of two records are the same, bit for bit.
void expectSameInputs(const ChemicalRecord& a, const ChemicalRecord& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.MolarMass, b.MolarMass);
    EXPECT_EQ(a.DataTemperature_C, b.DataTemperature_C);
    EXPECT_EQ(a.WaterSolubility_g, b.WaterSolubility_g);
    EXPECT_EQ(a.VapourPressure, b.VapourPressure);
    EXPECT_EQ(a.logKow, b.logKow);
    EXPECT_EQ(a.Kaw, b.Kaw);
    EXPECT_EQ(a.Ksw, b.Ksw);
    EXPECT_EQ(a.Kwa, b.Kwa);
    EXPECT_EQ(a.Ksa, b.Ksa);
    EXPECT_EQ(a.UseReadyTest, b.UseReadyTest);
    EXPECT_EQ(a.ReadyTestValue, b.ReadyTestValue);
    EXPECT_EQ(a.HalfLife_h, b.HalfLife_h);
}

// A record whose every input differs from every other, with numbers that need all of a
// single's digits, and derived fields that must not travel to the table.
ChemicalRecord chemical(const std::string& name, int type, bool readyTest, float seed)
{
    ChemicalRecord c;
    c.Name = name;
    c.Type = type;
    c.MolarMass = 92.14f + seed;
    c.DataTemperature_C = 25.1f + seed;
    c.WaterSolubility_g = 526.3f + seed;
    c.VapourPressure = 3791.7f + seed;
    c.logKow = 2.73f + seed;
    c.Kaw = 0.2723f + seed;
    c.Ksw = 1234.567f + seed;
    c.Kwa = 3.6724f + seed;
    c.Ksa = 4533.99f + seed;
    c.UseReadyTest = readyTest ? VbTrue : VbFalse;
    c.ReadyTestValue = readyTest ? 71.5f : -1;
    c.HalfLife_h = {1E+11f, 0.1f + seed, 1.0f / 3.0f, FLT_MIN, FLT_MAX};
    c.Kow = 537;
    c.ZAir = 4.03e-4f;
    c.Temperature_K = 298.15f;
    c.HalfLife_d = {1, 2, 3, 4, 5};
    return c;
}

class ChemicalTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("dbFendra.mdb"));
        const QResult<> status = db.open(path);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
    }
    void add(const ChemicalRecord& c)
    {
        const QResult<> status = AddChemical(db, c);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
    }
    QTemporaryDir dir;
    QString path;
    ModelDatabase db;
};

TEST_F(ChemicalTable, EachTypeReadsBackAsStored)
{
    const ChemicalRecord stored[] = {
        chemical("Toluene", 1, false, 0),
        chemical("Linear alkylbenzene sulfonate", 2, true, 1),
        chemical("Carbon tetrachloride", 3, false, 2),
    };
    for (const auto& c : stored)
        add(c);
    EXPECT_EQ(
        ChemicalNames(db).value(),
        QStringList({QStringLiteral("Toluene"), QStringLiteral("Linear alkylbenzene sulfonate"),
                     QStringLiteral("Carbon tetrachloride")}));
    for (const auto& c : stored) {
        SCOPED_TRACE(c.Name);
        const auto read = LoadChemical(db, qs(c.Name));
        const ChemicalRecord& loaded = read.value();
        EXPECT_TRUE(read.ok());
        expectSameInputs(loaded, c);
        // Booleans come back as -1, and nothing but the table's columns is filled.
        EXPECT_EQ(loaded.UseReadyTest, c.UseReadyTest == VbTrue ? VbTrue : VbFalse);
        EXPECT_EQ(loaded.Kow, 0);
        EXPECT_EQ(loaded.ZAir, 0);
        EXPECT_EQ(loaded.Temperature_K, 0);
        EXPECT_EQ(loaded.HalfLife_d, TypeArray{});
    }
    // The file holds the stored forms: 0/1 booleans and REAL singles.
    RawConnection raw(path);
    EXPECT_EQ(raw.column(QStringLiteral("SELECT \"UseReadyTest\" FROM \"Chemicals\" ORDER BY "
                                        "rowid")),
              QVariantList({0, 1, 0}));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT typeof(\"HalfLife_h(Aeration)\") || "
                                        "typeof(\"Type\") FROM \"Chemicals\" LIMIT 1")),
              QVariantList{QStringLiteral("realinteger")});
}

TEST_F(ChemicalTable, MissingNameLoadsAnEmptyRecord)
{
    add(chemical("Toluene", 1, false, 0));
    const auto loaded = LoadChemical(db, QStringLiteral("Benzene"));
    EXPECT_TRUE(loaded.ok());
    expectSameInputs(loaded.value(), ChemicalRecord{});
}

// Entered text reaches the file as data: every name is stored, listed and found as typed.
TEST_F(ChemicalTable, NamesAreStoredVerbatim)
{
    const char* names[] = {
        "O'Brien's \"solvent\"",
        "2,4-D; ester",
        "x'); DROP TABLE \"Chemicals\"; --",
        "SELECT * FROM Systems WHERE 1=1",
        "100% _pure_ [a-z]*?",
        "*",
        "spaced out",
        "Τετραχλωροαιθυλένιο",
        "四氯乙烯",
        "Trichlorethylen \xE2\x80\x93 \xF0\x9F\xA7\xAA",
    };
    QStringList expected;
    for (const char* n : names) {
        add(chemical(n, 1, false, float(expected.size())));
        expected << QString::fromUtf8(n);
    }
    EXPECT_EQ(ChemicalNames(db).value(), expected);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(qs(LoadChemical(db, name).value().Name), name);
        EXPECT_TRUE(IsChemicalStored(db, name.toUpper()).value());
    }
    ASSERT_TRUE(DeleteChemical(db, expected[2]).ok());
    expected.removeAt(2);
    EXPECT_EQ(ChemicalNames(db).value(), expected);
}

// The "already stored" test folds letter case in any alphabet; load, save and delete do not.
TEST_F(ChemicalTable, CaseOnlyDifferencesCountOnlyForTheStoredTest)
{
    struct Case {
        const char* stored;
        const char* asked;
    };
    const Case cases[] = {
        {"Toluene", "TOLUENE"},
        {"Бензол", "бЕНЗОЛ"},
        {"Ωmega-3", "ωMEGA-3"},
        {"Kelvin", "\xE2\x84\xAA"
                   "ELVIN"}, // KELVIN SIGN lowers to ASCII k
        {"\xE2\x84\xAA"
         "elvin oil",
         "kelvin OIL"},
        {"Äpfelsäure", "äPFELSÄURE"},
    };
    float seed = 0;
    for (const Case& c : cases)
        add(chemical(c.stored, 1, false, seed++));
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        const QString asked = QString::fromUtf8(c.asked);
        SCOPED_TRACE(asked.toStdString());
        EXPECT_TRUE(IsChemicalStored(db, asked).value());
        const auto found = FindChemicalFolded(db, asked).value();
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(qs(found->Name), stored);

        EXPECT_TRUE(LoadChemical(db, asked).value().Name.empty());
        ChemicalRecord changed = LoadChemical(db, stored).value();
        const float molarMass = changed.MolarMass;
        changed.Name = asked.toStdString();
        changed.MolarMass = 1;
        const QResult<> save = SaveChemicalChanges(db, changed);
        EXPECT_FALSE(save.ok());
        EXPECT_TRUE(save.message().contains(asked)) << save.message().toStdString();
        EXPECT_FALSE(DeleteChemical(db, asked).ok());
        EXPECT_EQ(LoadChemical(db, stored).value().MolarMass, molarMass);
    }
    EXPECT_EQ(ChemicalNames(db).value().size(), qsizetype(std::size(cases)));
    for (const char* other : {"Toluen", "Apfelsaure", "elvin", ""})
        EXPECT_FALSE(IsChemicalStored(db, QString::fromUtf8(other)).value()) << other;
    EXPECT_FALSE(FindChemicalFolded(db, QStringLiteral("Benzene")).value().has_value());
}

// Rows keep insertion order; with a name stored twice (in a file made elsewhere, without the
// unique name index), load, save and delete take the first.
// Compare looks at each input that the entry's type and biodegradation choice use, at the choice
// itself and at the texts; a value that they do not use, or a derived one, makes no difference.
TEST_F(ChemicalTable, CompareFindsEachDifferenceInTheInputsInUse)
{
    const ChemicalRecord halfLives = chemical("Toluene", 1, false, 0);
    const ChemicalRecord readyTest = chemical("Lindane", 3, true, 7);
    add(halfLives);
    add(readyTest);

    using Change = std::function<void(ChemicalRecord&)>;
    const auto next = [](float& v) { v = std::nextafter(v, FLT_MAX); };
    std::vector<std::tuple<std::string, const ChemicalRecord*, Change>> differing = {
        {"molar mass", &halfLives, [](ChemicalRecord& c) { c.MolarMass += 1; }},
        {"data temperature", &halfLives, [&](ChemicalRecord& c) { next(c.DataTemperature_C); }},
        {"water solubility", &halfLives, [&](ChemicalRecord& c) { next(c.WaterSolubility_g); }},
        {"vapour pressure", &halfLives, [&](ChemicalRecord& c) { next(c.VapourPressure); }},
        {"log Kow", &halfLives, [](ChemicalRecord& c) { c.logKow = -c.logKow; }},
        {"type", &halfLives, [](ChemicalRecord& c) { c.Type = 2; }},
        {"Ready Test chosen", &halfLives, [](ChemicalRecord& c) { c.UseReadyTest = VbTrue; }},
        {"CAS number", &halfLives, [](ChemicalRecord& c) { c.CAS = "108-88-3"; }},
        {"source of the half-lives", &halfLives,
         [](ChemicalRecord& c) { c.SourceHalfLife = "estimated"; }},
        {"Kwa", &readyTest, [&](ChemicalRecord& c) { next(c.Kwa); }},
        {"Ksa", &readyTest, [](ChemicalRecord& c) { c.Ksa = 0; }},
        {"Ready Test result", &readyTest, [](ChemicalRecord& c) { c.ReadyTestValue = 70; }},
        {"half-lives chosen", &readyTest, [](ChemicalRecord& c) { c.UseReadyTest = VbFalse; }},
    };
    for (int i = 0; i < NumberOfTankTypes; ++i)
        differing.emplace_back("half-life " + std::to_string(i), &halfLives,
                               [i](ChemicalRecord& c) { c.HalfLife_h[i] /= 2; });
    for (const auto& [what, original, change] : differing) {
        ChemicalRecord c = *original;
        change(c);
        EXPECT_EQ(CompareChemical(db, c).value(), StoredMatch::Differs) << what;
    }

    const std::tuple<const char*, const ChemicalRecord*, Change> same[] = {
        {"name in other letter case", &halfLives, [](ChemicalRecord& c) { c.Name = "TOLUENE"; }},
        {"Kaw of another type", &halfLives, [](ChemicalRecord& c) { c.Kaw = 9; }},
        {"Ready Test result beside half-lives", &halfLives,
         [](ChemicalRecord& c) { c.ReadyTestValue = 50; }},
        {"log Kow of another type", &readyTest, [](ChemicalRecord& c) { c.logKow = 1; }},
        {"half-life beside a Ready Test result", &readyTest,
         [](ChemicalRecord& c) { c.HalfLife_h[1] = 5; }},
        {"derived fields", &readyTest,
         [](ChemicalRecord& c) {
             c.Kow = 1;
             c.ZWater = 2;
             c.HalfLife_d[0] = 3;
         }},
    };
    for (const auto& [what, original, change] : same) {
        ChemicalRecord c = *original;
        change(c);
        EXPECT_EQ(CompareChemical(db, c).value(), StoredMatch::Same) << what;
    }
    ChemicalRecord unknown = halfLives;
    unknown.Name = "Toluene 2";
    EXPECT_EQ(CompareChemical(db, unknown).value(), StoredMatch::NotStored);
}

TEST_F(ChemicalTable, TableOrderDecidesWhichRowIsMeant)
{
    add(chemical("Dup", 1, false, 1));
    add(chemical("Other", 1, false, 2));
    add(chemical("Dup second", 2, false, 3));
    {
        RawConnection raw(path);
        raw.exec(QStringLiteral("DROP INDEX \"Chemicals by unique name\""));
        raw.exec(QStringLiteral("UPDATE \"Chemicals\" SET \"Name\" = 'Dup' WHERE \"Name\" = "
                                "'Dup second'"));
    }
    EXPECT_EQ(LoadChemical(db, QStringLiteral("Dup")).value().Type, 1);
    EXPECT_EQ(FindChemicalFolded(db, QStringLiteral("DUP")).value()->Type, 1);

    ChemicalRecord changed = chemical("Dup", 3, true, 4);
    ASSERT_TRUE(SaveChemicalChanges(db, changed).ok());
    expectSameInputs(LoadChemical(db, QStringLiteral("Dup")).value(), changed);

    ASSERT_TRUE(DeleteChemical(db, QStringLiteral("Dup")).ok());
    EXPECT_EQ(ChemicalNames(db).value(),
              QStringList({QStringLiteral("Other"), QStringLiteral("Dup")}));
    EXPECT_EQ(LoadChemical(db, QStringLiteral("Dup")).value().Type, 2);

    add(chemical("Again", 1, false, 5));
    ASSERT_TRUE(DeleteChemical(db, QStringLiteral("Other")).ok());
    add(chemical("Other", 1, false, 6));
    EXPECT_EQ(
        ChemicalNames(db).value(),
        QStringList({QStringLiteral("Dup"), QStringLiteral("Again"), QStringLiteral("Other")}));
}

TEST_F(ChemicalTable, SavedChangesAreLoadedAndOtherRowsKept)
{
    const ChemicalRecord benzene = chemical("Benzene", 1, false, 1);
    add(chemical("Toluene", 1, false, 0));
    add(benzene);
    ChemicalRecord changed = LoadChemical(db, QStringLiteral("Toluene")).value();
    changed.HalfLife_h[0] = 12.5f;
    changed.Type = 2;
    changed.UseReadyTest = VbTrue;
    changed.Kaw = 0.25f;
    ASSERT_TRUE(SaveChemicalChanges(db, changed).ok());
    expectSameInputs(LoadChemical(db, QStringLiteral("Toluene")).value(), changed);
    expectSameInputs(LoadChemical(db, QStringLiteral("Benzene")).value(), benzene);
}

TEST_F(ChemicalTable, DeletingTheOnlyRowLeavesAnEmptyList)
{
    add(chemical("Toluene", 1, false, 0));
    ASSERT_TRUE(DeleteChemical(db, QStringLiteral("Toluene")).ok());
    const auto names = ChemicalNames(db);
    EXPECT_TRUE(names.value().isEmpty());
    EXPECT_TRUE(names.ok());
    EXPECT_FALSE(IsChemicalStored(db, QStringLiteral("toluene")).value());
    EXPECT_FALSE(DeleteChemical(db, QStringLiteral("Toluene")).ok());
}

// A file without write permission is opened read-only: every write fails, says so, and the
// file stays as it was (also for a user who could override the permission).
TEST_F(ChemicalTable, WritesToAReadOnlyFileFailAndChangeNothing)
{
    const ChemicalRecord toluene = chemical("Toluene", 1, false, 0);
    add(toluene);
    ModelDatabase readOnly;
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup |
                                                QFile::ReadOther));
    const QByteArray before = dbtest::fileBytes(path);
    ASSERT_TRUE(readOnly.open(path).ok());

    ChemicalRecord changed = toluene;
    changed.MolarMass = 1;
    const QResult<> results[] = {AddChemical(readOnly, chemical("Benzene", 1, false, 1)),
                                 SaveChemicalChanges(readOnly, changed),
                                 DeleteChemical(readOnly, QStringLiteral("Toluene"))};
    for (const QResult<>& status : results) {
        EXPECT_FALSE(status.ok());
        EXPECT_TRUE(status.message().contains(QDir::toNativeSeparators(path)))
            << status.message().toStdString();
    }
    EXPECT_EQ(dbtest::fileBytes(path), before);
    EXPECT_EQ(ChemicalNames(readOnly).value(), QStringList{QStringLiteral("Toluene")});
    expectSameInputs(LoadChemical(readOnly, QStringLiteral("Toluene")).value(), toluene);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

TEST(ChemicalTableClosed, EveryOperationReportsTheClosedDatabase)
{
    ModelDatabase db;
    const auto loaded = LoadChemical(db, QStringLiteral("Toluene"));
    EXPECT_TRUE(loaded.value().Name.empty());
    EXPECT_FALSE(loaded.ok());
    const auto stored = IsChemicalStored(db, QStringLiteral("Toluene"));
    EXPECT_FALSE(stored.value());
    EXPECT_FALSE(stored.ok());
    EXPECT_FALSE(AddChemical(db, ChemicalRecord{}).ok());
    EXPECT_FALSE(SaveChemicalChanges(db, ChemicalRecord{}).ok());
    EXPECT_FALSE(DeleteChemical(db, QStringLiteral("Toluene")).ok());
}

} // namespace
