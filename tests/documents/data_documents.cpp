// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation document: a saved simulation reads back to the same records and computes the
// same results; a hand-edited document is read with the entry rules of the dialogs, and every
// kind of refusal names what is wrong.

#include "documents/modSimDocument.h"
#include "model/InputFields.h"
#include "model/modFendraCalcs.h"
#include "model/modSimulationInputs.h"
#include "tests/support/SampleSimulations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

using modSimDocument::Document;
using Refusal = FailureKind;

// A simulation of a stored chemical and plant, prepared as the dialogs hand them over and
// computed.
SimulationState computed(const ChemicalRecord& chemical, const PlantRecord& plant, float inflow)
{
    // A function that returns a value cannot use gtest's ASSERT macros, which return nothing, so
    // the steps here use EXPECT. A step that is refused marks the calling test as failed, yet the
    // function goes on and still returns the state.
    SimulationState s;
    EXPECT_TRUE(modSimulationInputs::PrepareChemical(chemical, s.Chemical).ok());
    EXPECT_TRUE(modSimulationInputs::PreparePlant(plant, s.Plant).ok());
    // The quotes, comma and slash in the ID, and the non-ASCII letters in the comments, put JSON
    // escaping and UTF-8 to the test in each round trip that uses this state.
    s.General.SimID = "Run \"7\", a/b";
    s.General.Comments = "Audit copy \u00E9\u00B3 \u4E2D";
    s.Totals.InflowChemConc_gm3 = inflow;
    // The inflow must be in Totals before this call, because the computation takes it from there.
    // The results land in the same chemical, plant and totals that hold the inputs, which is why
    // the tests read them from the returned state.
    const auto result = modFendraCalcs::ComputeSimulation(s.Chemical, s.Plant, s.Totals,
                                                          s.General.ReadyTestHalfLives);
    EXPECT_TRUE(result.ok()) << result.message();
    return s;
}

// A fixed moment, not the current time, since the round trip compares whole documents byte for
// byte. The zone is 3600 seconds ahead of UTC, so the saved text must be
// 2025-03-04T05:06:07+01:00, with the local time kept and the offset written out.
const QDateTime SavedAt(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone(3600));

// The chemical and the plant get different states on purpose: if writing or reading swapped the
// two, equal states would hide it.
modSimDocument::Sources sampleSources()
{
    return {QStringLiteral("/data/dbFendra.mdb"), modSimDocument::StoredState::SameAsStored,
            modSimDocument::StoredState::NotInDatabase};
}

// Sources and time are the same constants at each call, so two texts from here can differ only
// through the state passed in. The comparison of the document saved again with the first one rests
// on this.
QByteArray jsonOf(const SimulationState& s)
{
    return modSimDocument::ToJson(modSimDocument::FromState(s, sampleSources(), SavedAt));
}

// One simulation of the parameterized test. The name becomes part of the gtest name, so it must be
// unique in the list and hold only letters, digits and underscores.
struct RoundTrip {
    const char* name;
    ChemicalRecord chemical;
    PlantRecord plant;
    float inflow;
};

// An empty fixture: each parameter makes a test of its own, and nothing is shared between them.
class DocumentRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Saved, read back and computed again, a simulation has the same inputs in every record and in
// what the dialogs remember, and the same results.
TEST_P(DocumentRoundTrip, ReadsBackTheSameRecordsAndComputesTheSame)
{
    const RoundTrip& c = GetParam();
    SimulationState original = computed(c.chemical, c.plant, c.inflow);
    // Set after the computation, which does not take the dilution; it enters when the document's
    // figures are formed. 4.5 has an exact binary form, so the single in the state and the double
    // in the figures can both be compared with EXPECT_EQ.
    original.Dilution = 4.5f;
    const QByteArray json = jsonOf(original);

    const QResult<modSimDocument::Document> read = modSimDocument::Parse(json);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    // A reference into read, which must therefore stay alive and unchanged to the end of the test.
    const Document& d = read.value();
    EXPECT_EQ(d.saved, QStringLiteral("2025-03-04T05:06:07+01:00"));
    // Just the start is compared, so that a new version number does not break the test.
    EXPECT_TRUE(d.program.startsWith(QStringLiteral("Fendra Version ")));
    EXPECT_EQ(d.sources.database, QStringLiteral("/data/dbFendra.mdb"));
    EXPECT_EQ(d.sources.chemical, modSimDocument::StoredState::SameAsStored);
    EXPECT_EQ(d.sources.plant, modSimDocument::StoredState::NotInDatabase);
    EXPECT_EQ(d.chemical.UseReadyTest, c.chemical.UseReadyTest);

    SimulationState again;
    // Restore fills a fresh state, so nothing of the original can slip into the comparison. The
    // results checked further down are read after the second computation from these restored
    // inputs, which shows that the document holds everything the computation needs.
    modSimDocument::Restore(d, again);
    const auto result = modFendraCalcs::ComputeSimulation(again.Chemical, again.Plant, again.Totals,
                                                          again.General.ReadyTestHalfLives);
    ASSERT_TRUE(result.ok()) << result.message();

    EXPECT_EQ(again.General.SimID, original.General.SimID);
    EXPECT_EQ(again.General.Comments, original.General.Comments);
    EXPECT_EQ(again.Totals.InflowChemConc_gm3, c.inflow);
    EXPECT_EQ(again.Dilution, 4.5f);
    // ASSERT, because the next line dereferences the optional; without figures the test has to
    // stop here.
    ASSERT_TRUE(d.results.figures.has_value());
    EXPECT_EQ(d.results.figures->Dilution, 4.5);
    // The dialogs show the document's values when they open.
    EXPECT_EQ(again.Dialogs.RememberedSimID, original.General.SimID);
    EXPECT_EQ(again.Dialogs.RememberedComments, original.General.Comments);
    EXPECT_EQ(again.Dialogs.RememberedInflow, c.inflow);
    EXPECT_EQ(again.General.WorkingChemical.Name, c.chemical.Name);
    EXPECT_EQ(again.Dialogs.AcceptedChemical.Name, c.chemical.Name);
    EXPECT_EQ(again.General.PlantTableCopy.Name, c.plant.Name);
    EXPECT_EQ(again.Dialogs.AcceptedPlant.NumberOfTanks, c.plant.NumberOfTanks);

    // Every input, to the bit: names, choices and numbers of the chemical, the plant and each
    // tank slot.
    EXPECT_EQ(again.Chemical.Name, original.Chemical.Name);
    EXPECT_EQ(again.Chemical.Type, original.Chemical.Type);
    EXPECT_EQ(again.Chemical.UseReadyTest, original.Chemical.UseReadyTest);
    EXPECT_EQ(again.Plant.Name, original.Plant.Name);
    EXPECT_EQ(again.Plant.NumberOfTanks, original.Plant.NumberOfTanks);
    // The loop takes its fields from the input table of InputFields, so a number input added there
    // is checked here without a change to this test. Each entry's accessor picks its value from
    // the chemical or the plant it is given.
    for (const InputFields::NumberInput& input : InputFields::NumberInputs()) {
        const float a = input.of(original.Chemical, original.Plant);
        const float b = input.of(again.Chemical, again.Plant);
        // Comparing the bytes is stricter than ==, which takes 0 and -0 as equal, and it also lets
        // a NaN match a NaN of the same bits, which == would not.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << input.name << ": " << a << " / " << b;
    }
    // Runs over all the slots of the record, not just over NumberOfTanks, so the slots a smaller
    // plant leaves unused must come back the same as well.
    for (int t = 0; t < TankSlots; ++t) {
        const TankRecord& a = original.Plant.Tanks[t];
        const TankRecord& b = again.Plant.Tanks[t];
        EXPECT_EQ(a.Type, b.Type) << t;
        EXPECT_EQ(a.UseAeration, b.UseAeration) << t;
        EXPECT_EQ(a.UseRecycle, b.UseRecycle) << t;
        EXPECT_EQ(a.UseRemove, b.UseRemove) << t;
        // The computed tank, result by result.
        for (float TankRecord::*r :
             {&TankRecord::Fugacity, &TankRecord::Biodegradation_gh, &TankRecord::Volatilization_gh,
              &TankRecord::RemoveFlux_gh, &TankRecord::OutflowFlux_gh, &TankRecord::Amount_g,
              &TankRecord::RecycleWaterFlow, &TankRecord::BiosolidsRetentionTime_h})
            EXPECT_EQ(a.*r, b.*r) << "tank " << t;
    }
    EXPECT_EQ(again.Chemical.HalfLife_h, original.Chemical.HalfLife_h);
    EXPECT_EQ(again.Chemical.ZBiosolids, original.Chemical.ZBiosolids);
    EXPECT_EQ(again.Totals.Effluent_gh, original.Totals.Effluent_gh);
    EXPECT_EQ(again.Plant.TotalLosses_pct, original.Plant.TotalLosses_pct);
    // The saved results are held against the recomputed ones with a third argument of 0. Without
    // that argument a relative change of about 2e-7 passes as equal, as DocumentResults below
    // shows; here even that would be listed.
    EXPECT_TRUE(
        modSimDocument::CompareResults(
            d.results, modSimDocument::ResultsOf(again.Plant, again.Totals, again.Dilution), 0)
            .empty());

    // Saved again, the document is the same text.
    EXPECT_EQ(jsonOf(again), json);
}

// The three pairs cover each chemical type once and plants of one, two and three tanks. The lambda
// at the end turns the name into the test's suffix, so a failure reads as .../TypeOneInOneTank
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    Simulations, DocumentRoundTrip,
    ::testing::Values(
        RoundTrip{"TypeOneInOneTank", Samples::typeOneChemical(), Samples::onePrimaryTank(), 0.01f},
        RoundTrip{"TypeTwoInTwoLagoons", Samples::typeTwoChemical(), Samples::twoLagoons(), 1.5f},
        RoundTrip{"ReadyTestInThreeTanksWithRecycle", Samples::typeThreeReadyTest(),
                  Samples::activatedSludge(), 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// Every number is written in the shortest text that reads back to the same single, and reads
// back to that single, over the whole entry range.
TEST(DocumentNumbers, ShortestTextReadsBackToTheSameSingle)
{
    SimulationState s = computed(Samples::typeTwoChemical(), Samples::onePrimaryTank(), 1);
    const QByteArray tenth = jsonOf(s);
    // The comma belongs to the search text: it proves that the digits end there. The single
    // nearest to 0.1 is about 0.100000001490116 as a double, so writing the widened value would
    // give a longer number and this check would fail.
    EXPECT_TRUE(tenth.contains("\"MTC Liquid\": 0.1,")) << tenth.constData();
    EXPECT_TRUE(tenth.contains("\"Kaw\": 0.01,")) << tenth.constData();

    // A constant seed, so that a failing value turns up again on the next run.
    std::mt19937 random(20250304);
    std::uniform_real_distribution<float> exponent(-37.9f, 37.9f);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    for (int i = 0; i < 3000; ++i) {
        // Rounding the exponent down to a whole number gives powers from -38 (from -37.9) to 37
        // (from 37.9). Times a mantissa from 1 to 10, the values span about 1e-38 to 1e38, spread
        // evenly over the powers of ten rather than crowded at the top. Values at the edge that
        // the entry rule for positive numbers refuses are skipped below, since Parse would have to
        // refuse them too.
        const float value = mantissa(random) * std::pow(10.0f, std::floor(exponent(random)));
        if (!InputFields::Passes(InputFields::EntryRule::Positive, value))
            continue;
        // The mass is changed without computing again, so the results in this document still
        // belong to the old one. That does not matter here, as the loop tests the writing and
        // reading of the number alone.
        s.Chemical.MolarMass = value;
        const QResult<modSimDocument::Document> read = modSimDocument::Parse(jsonOf(s));
        ASSERT_TRUE(read.ok()) << value << read.message().toStdString();
        // ASSERT ends the loop at the first mismatch instead of reporting up to 3000 of them.
        ASSERT_EQ(read.value().chemical.MolarMass, value) << InputFields::ShortestText(value);
    }
}

// A valid document of the three-tank plant, to change one thing in.
QJsonObject validDocument()
{
    // The sample plant has three tanks, so keys run up to "(Tank 2)" and the results list three
    // tanks. Several refusal cases below depend on these counts.
    const SimulationState s =
        computed(Samples::typeOneChemical(), Samples::activatedSludge(), 0.5f);
    return QJsonDocument::fromJson(jsonOf(s)).object();
}

// Each call builds a valid document afresh and hands it to the change by reference, so the cases
// cannot affect each other and every one departs from a valid document by its own change alone.
QByteArray withChange(const std::function<void(QJsonObject&)>& change)
{
    QJsonObject root = validDocument();
    change(root);
    return QJsonDocument(root).toJson();
}

// Changes the results section.
std::function<void(QJsonObject&)> figureChange(const std::function<void(QJsonObject&)>& change)
{
    // The capture has to be by value: the returned function runs after this call has ended, when a
    // lambda passed as the argument is gone. toObject() gives a copy, so the changed results must
    // be inserted into the root again or the change would be lost.
    return [=](QJsonObject& root) {
        QJsonObject results = root.value(QStringLiteral("results")).toObject();
        change(results);
        root.insert(QStringLiteral("results"), results);
    };
}

// Sets key of the section to value.
std::function<void(QJsonObject&)> setting(const char* section, const char* key, QJsonValue value)
{
    // insert() replaces the value of a key that exists and adds one that does not; the unknown
    // "Colour" gets in that way. The two pointers are captured, not the text behind them, so
    // section and key must outlive the returned function, as string literals do.
    return [=](QJsonObject& root) {
        QJsonObject o = root.value(QLatin1String(section)).toObject();
        o.insert(QLatin1String(key), value);
        root.insert(QLatin1String(section), o);
    };
}

// The counterpart of setting: takes the key out of the section. Removing a key that is not there
// changes nothing, so a misspelt key would leave the document valid and the case would fail on an
// accepted document.
std::function<void(QJsonObject&)> removing(const char* section, const char* key)
{
    return [=](QJsonObject& root) {
        QJsonObject o = root.value(QLatin1String(section)).toObject();
        o.remove(QLatin1String(key));
        root.insert(QLatin1String(section), o);
    };
}

// The valid document with "key": value given once more, just before the key's own entry.
QByteArray withRepeatedKey(const char* key, const char* again)
{
    // Works on the text, because a QJsonObject holds each key once and could not carry the
    // repetition.
    QByteArray json = QJsonDocument(validDocument()).toJson(QJsonDocument::Indented);
    // With both quotes and the colon, the search finds the name as a whole key and not as part of
    // a longer one or inside a value. The first match in the text is used.
    const QByteArray entry = '"' + QByteArray(key) + "\":";
    const qsizetype at = json.indexOf(entry);
    EXPECT_GE(at, 0) << key;
    return json.insert(at, QByteArray(again) + ",\n");
}

// A document and the refusal expected for it.
struct Refused {
    const char* name;
    QByteArray document;
    Refusal refusal;
    // The field the refusal must name, so that a dialog or message can point to it; empty where no
    // key can be named, as for malformed JSON.
    const char* key;
    // A part of the message, not the whole of it. Positions in a message count from 1: in the
    // malformed case the third line has two blanks, nine characters of "version" with its quotes
    // and another blank, which puts the stray 1 at column 13.
    const char* says;
};

TEST(DocumentReading, RefusedDocumentsSayWhatIsWrong)
{
    // ImpossibleValue is expected where a key is in its place but its value cannot be used in a
    // simulation; Failed where the document itself is at fault: unknown, missing or repeated keys,
    // a value of the wrong JSON type, a bad version or source. Keys count tanks from 0 and
    // messages from 1, so "Area (Tank 1)" is reported as Tank 2. For the same reason a plant cut
    // down to 2 tanks no longer uses "Area (Tank 2)", which belongs to its third.
    const Refused cases[] = {
        {"NegativeArea", withChange(setting("plant", "Area (Tank 1)", -3)),
         Refusal::ImpossibleValue, "Area (Tank 1)",
         "The treatment plant \"Activated sludge\" of the document cannot be computed: Tank 2: "
         "the area is -3 m\u00B2; it must be above zero."},
        {"UnknownKey", withChange(setting("chemical", "Colour", QStringLiteral("red"))),
         Refusal::Failed, "Colour",
         "The key \"Colour\" in the document's chemical is not part of a simulation document."},
        {"UnknownSection", withChange([](QJsonObject& r) { r.insert(QStringLiteral("notes"), 1); }),
         Refusal::Failed, "notes", "is not part of a simulation document"},
        {"ColumnOfAnotherType", withChange(setting("chemical", "Kaw", 0.5)), Refusal::Failed, "Kaw",
         "holds \"Kaw\", which a chemical of type 1 with half-lives does not use."},
        {"TankThePlantHasNot", withChange(setting("plant", "Number of Tanks", 2)), Refusal::Failed,
         "Area (Tank 2)", "which this plant of 2 tank(s) with these options does not use."},
        {"NewerVersion", withChange([](QJsonObject& r) { r.insert(QStringLiteral("version"), 5); }),
         Refusal::Failed, "version",
         "this program reads format version 4. Open it with a newer version of Fendra."},
        {"VersionZero", withChange([](QJsonObject& r) { r.insert(QStringLiteral("version"), 0); }),
         Refusal::Failed, "version", "it must be a whole number from 1 to 4."},
        {"NoFigures", withChange(figureChange([](QJsonObject& results) {
             results.remove(QStringLiteral("figures"));
         })),
         Refusal::Failed, "figures", "The document's results has no \"figures\"."},
        {"DilutionBelowOne", withChange(figureChange([](QJsonObject& results) {
             // The figures lie two levels down, out of reach of setting, so they are copied out,
             // changed and put back into the results; figureChange then puts the results back into
             // the root.
             QJsonObject f = results.value(QStringLiteral("figures")).toObject();
             f.insert(QStringLiteral("Dilution"), 0.5);
             results.insert(QStringLiteral("figures"), f);
         })),
         Refusal::ImpossibleValue, "Dilution",
         "The dilution of the document is 0.5; it must be at least 1."},
        {"FiguresInVersionOne",
         withChange([](QJsonObject& r) { r.insert(QStringLiteral("version"), 1); }),
         Refusal::Failed, "figures", "The key \"figures\" in the document's results is not"},
        {"MalformedJson", QByteArray("{\n  \"format\": \"fendra-simulation\",\n  \"version\" 1\n}"),
         Refusal::Failed, "", "is not valid JSON: missing name separator at line 3, column 13."},
        {"NotADocument", QByteArray("[1, 2]"), Refusal::Failed, "format",
         "The file is not a simulation document"},
        {"MissingValue", withChange(removing("chemical", "MolarMass")), Refusal::Failed,
         "MolarMass", "The document's chemical has no \"MolarMass\"."},
        {"NumberAsText", withChange(setting("chemical", "MolarMass", QStringLiteral("128.2"))),
         Refusal::Failed, "MolarMass",
         "The value of \"MolarMass\" in the document's chemical is text; it must be a number."},
        {"BeyondTheSingles", withChange(setting("plant", "Influent Flow", 1e39)),
         Refusal::ImpossibleValue, "Influent Flow",
         "is 1e+39; it must be within 1E-38 to 1E+38 in magnitude, or zero."},
        {"TooSmallToStore", withChange(setting("plant", "MTC Gas", 1e-40)),
         Refusal::ImpossibleValue, "MTC Gas", "is 1e-40; it must be within 1E-38"},
        {"FlagNotYesOrNo", withChange(setting("plant", "useAeration (Tank 1)", 2)),
         Refusal::ImpossibleValue, "useAeration (Tank 1)", "must be 0 (no) or 1 (yes)."},
        {"ChemicalTypeFour", withChange(setting("chemical", "Type", 4)), Refusal::ImpossibleValue,
         "Type", "is 4; it must be a whole number from 1 to 3."},
        {"LogKowOutOfRange", withChange(setting("chemical", "logKow", 13)),
         Refusal::ImpossibleValue, "logKow", "The log Kow is 13; it must be from -3 to 12."},
        {"ZeroInflow", withChange(setting("simulation", "InflowChemConc_gm3", 0)),
         Refusal::ImpossibleValue, "InflowChemConc_gm3",
         "The inflow concentration of the document is 0 g/m\u00B3; it must be above zero."},
        {"BlankName", withChange(setting("chemical", "Name", QStringLiteral("  "))),
         Refusal::ImpossibleValue, "Name",
         "The document's chemical cannot be used: The name is blank."},
        {"NameWithALineBreak", withChange(setting("plant", "Name", QStringLiteral("Two\nlines"))),
         Refusal::ImpossibleValue, "Name", "contains a control character"},
        {"TooFewTankResults", withChange([](QJsonObject& r) {
             // Drops the last tank's results but leaves the plant as it is: 2 results against 3
             // tanks.
             QJsonObject results = r.value(QStringLiteral("results")).toObject();
             QJsonArray tanks = results.value(QStringLiteral("tanks")).toArray();
             tanks.removeLast();
             results.insert(QStringLiteral("tanks"), tanks);
             r.insert(QStringLiteral("results"), results);
         }),
         Refusal::Failed, "tanks", "The document's results list 2 tank(s); its plant has 3."},
        {"UnknownSource", withChange(setting("sources", "plant", QStringLiteral("copied"))),
         Refusal::Failed, "plant", "The document's sources say \"copied\" for the plant"},
        {"RepeatedKey", withRepeatedKey("Influent Flow", "\"Influent Flow\": -5"), Refusal::Failed,
         "Influent Flow",
         "The document gives in its plant the key \"Influent Flow\" twice (the second time at "
         "line"},
        {"RepeatedKeyWrittenWithAnEscape",
         withRepeatedKey("Influent Flow", "\"\\u0049nfluent Flow\": 1000"), Refusal::Failed,
         "Influent Flow", "gives in its plant the key \"Influent Flow\" twice"},
        {"RepeatedTopLevelKey", withRepeatedKey("version", "\"version\": 1"), Refusal::Failed,
         "version", "The document gives the key \"version\" twice"},
        {"RepeatedKeyInTheFigures", withRepeatedKey("Dilution", "\"Dilution\": 10"),
         Refusal::Failed, "Dilution", "gives in its figures the key \"Dilution\" twice"},
    };
    for (const Refused& c : cases) {
        // Adds the case's name to each failure in the loop body. The checks are EXPECTs, so one
        // wrong case does not keep the others from being run.
        SCOPED_TRACE(c.name);
        const QResult<modSimDocument::Document> read = modSimDocument::Parse(c.document);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, c.refusal);
        EXPECT_EQ(read.field(), QString::fromUtf8(c.key));
        EXPECT_TRUE(read.message().contains(QString::fromUtf8(c.says)))
            << read.message().toStdString();
    }
}

// What a person may leave in a hand-edited document: a byte order mark, other white space,
// keys in another order.
TEST(DocumentReading, AnEditorsByteOrderMarkAndLayoutAreRead)
{
    const QJsonObject root = validDocument();
    // QJsonObject keeps its keys sorted, so this text has them in another order than the program's
    // own writer may use, and Compact leaves out all the white space. The second variant puts the
    // three bytes of the UTF-8 byte order mark and a line break before the first brace.
    const QByteArray compact = QJsonDocument(root).toJson(QJsonDocument::Compact);
    for (const QByteArray& bytes : {compact, QByteArray("\xEF\xBB\xBF\r\n") + compact}) {
        const QResult<modSimDocument::Document> read = modSimDocument::Parse(bytes);
        EXPECT_TRUE(read.ok()) << read.message().toStdString();
        EXPECT_EQ(read.value().plant.NumberOfTanks, 3);
    }
}

TEST(DocumentReading, OnlyARegularFileOfAFewMegabytesIsRead)
{
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.fendra"));
    {
        // The block ends the life of the QFile, which closes the file before ReadFile opens it
        // further down.
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing any document: one byte above the limit is
        // enough, and the refusal must be about the size and not about the content.
        ASSERT_TRUE(f.resize(modSimDocument::MaxDocumentBytes + 1));
    }
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {dir.path(), "The file is a folder, not a simulation document."},
        {dir.filePath(QStringLiteral("missing.fendra")), "The file cannot be read: "},
        {large, "The file is larger than 4 MB"},
    };
    for (const auto& c : cases) {
        const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(c.path);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error().kind, Refusal::Failed);
        // Compared from the start only, because the reason that follows "The file cannot be read:
        // " may differ between systems.
        EXPECT_TRUE(read.message().startsWith(QString::fromUtf8(c.says)))
            << read.message().toStdString();
    }

    // A document saved through the checked writer reads back whole.
    const QString saved = dir.filePath(QStringLiteral("Run 7.fendra"));
    const SimulationState s = computed(Samples::typeTwoChemical(), Samples::twoLagoons(), 2);
    ASSERT_TRUE(
        modSimDocument::Save(saved, modSimDocument::FromState(s, sampleSources(), SavedAt)).ok());
    const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(saved);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(read.value().plant.Name, "Two lagoons");
}

// The figures are those of the computed plant at the simulation's dilution, written as singles.
// A document of the first format has none and is read with the default dilution.
TEST(DocumentFigures, SavedWithTheirDilutionAndReadFromEitherFormat)
{
    SimulationState s = computed(Samples::typeOneChemical(), Samples::activatedSludge(), 0.5f);
    // Not the default of 10, so code that fell back to the default would give a receiving-water
    // figure twice as high and fail.
    s.Dilution = 20;
    const QJsonObject root = QJsonDocument::fromJson(jsonOf(s)).object();
    EXPECT_EQ(root.value(QStringLiteral("version")).toInt(), 4);
    const QJsonObject figures = root.value(QStringLiteral("results"))
                                    .toObject()
                                    .value(QStringLiteral("figures"))
                                    .toObject();
    // Grams per hour over cubic metres per hour give g/m³. One g/m³ is 1000 µg/L, hence the factor
    // below; an effluent of 0.02 g/m³ would be 20 µg/L, and 1 µg/L in the receiving water at a
    // dilution of 20.
    const double effluent_gm3 = double(s.Totals.Effluent_gh) / double(s.Plant.EffluentFlow);
    EXPECT_EQ(figures.value(QStringLiteral("Dilution")).toDouble(), 20);
    EXPECT_FLOAT_EQ(float(figures.value(QStringLiteral("Effluent_gm3")).toDouble()),
                    float(effluent_gm3));
    EXPECT_FLOAT_EQ(float(figures.value(QStringLiteral("Effluent_ugL")).toDouble()),
                    float(effluent_gm3 * 1000));
    EXPECT_FLOAT_EQ(float(figures.value(QStringLiteral("Receiving_ugL")).toDouble()),
                    float(effluent_gm3 * 1000 / 20));
    EXPECT_GT(figures.value(QStringLiteral("Sludge_mgkgVSS")).toDouble(), 0);
    const modAssessment::Figures computedFigures =
        modAssessment::Compute(s.Plant, s.Totals, s.Dilution);
    // Both sides are narrowed to a single first. The document holds the figure with the precision
    // of a single, so the computed double would not match it exactly.
    EXPECT_EQ(float(figures.value(QStringLiteral("SludgeSolids_mgkgVSS")).toDouble()),
              float(computedFigures.SludgeSolids_mgkgVSS));
    const QResult<modSimDocument::Document> reread =
        modSimDocument::Parse(QJsonDocument(root).toJson());
    ASSERT_TRUE(reread.ok()) << reread.message().toStdString();
    EXPECT_EQ(float(reread.value().results.figures->SludgeSolids_mgkgVSS),
              float(computedFigures.SludgeSolids_mgkgVSS));

    // Lagoons that waste no sludge write null, which reads back as no sludge figure; one sludge
    // figure null beside the other a number is refused.
    const QByteArray lagoons =
        jsonOf(computed(Samples::typeTwoChemical(), Samples::twoLagoons(), 1));
    EXPECT_TRUE(lagoons.contains("\"Sludge_mgkgVSS\": null")) << lagoons.constData();
    EXPECT_TRUE(lagoons.contains("\"SludgeSolids_mgkgVSS\": null")) << lagoons.constData();
    const QResult<modSimDocument::Document> read = modSimDocument::Parse(lagoons);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_FALSE(read.value().results.figures->SludgeDefined);
    for (const QJsonValue& solids : {QJsonValue(QJsonValue::Null), QJsonValue(0.5)}) {
        // Each value goes into the document where it contradicts the other sludge figure: null
        // into the activated sludge plant, whose Sludge_mgkgVSS is a number, and 0.5 into the
        // lagoons, whose Sludge_mgkgVSS is null.
        QJsonObject mixed = solids.isNull() ? root : QJsonDocument::fromJson(lagoons).object();
        QJsonObject mixedResults = mixed.value(QStringLiteral("results")).toObject();
        QJsonObject mixedFigures = mixedResults.value(QStringLiteral("figures")).toObject();
        mixedFigures.insert(QStringLiteral("SludgeSolids_mgkgVSS"), solids);
        mixedResults.insert(QStringLiteral("figures"), mixedFigures);
        mixed.insert(QStringLiteral("results"), mixedResults);
        const QResult<modSimDocument::Document> refused =
            modSimDocument::Parse(QJsonDocument(mixed).toJson());
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().field, QStringLiteral("SludgeSolids_mgkgVSS"));
    }

    // A document of format version 3 has no figure on the solids, which a recomputation then
    // leaves uncompared; the other figures still are.
    QJsonObject third = root;
    third.insert(QStringLiteral("version"), 3);
    QJsonObject thirdResults = third.value(QStringLiteral("results")).toObject();
    QJsonObject thirdFigures = thirdResults.value(QStringLiteral("figures")).toObject();
    thirdFigures.remove(QStringLiteral("SludgeSolids_mgkgVSS"));
    thirdResults.insert(QStringLiteral("figures"), thirdFigures);
    third.insert(QStringLiteral("results"), thirdResults);
    const QResult<modSimDocument::Document> older =
        modSimDocument::Parse(QJsonDocument(third).toJson());
    ASSERT_TRUE(older.ok()) << older.message().toStdString();
    EXPECT_FALSE(older.value().results.sludgeSolidsFigure);
    // Uses the dilution of 20 that the document was saved with, so the two sets of results agree
    // until the lines below change one.
    modSimDocument::Results recomputed = modSimDocument::ResultsOf(s.Plant, s.Totals, 20);
    // Doubling the figure the older document lacks must go unnoticed; doubling the one it has, two
    // lines on, must give exactly one difference.
    recomputed.figures->SludgeSolids_mgkgVSS *= 2;
    EXPECT_TRUE(modSimDocument::CompareResults(older.value().results, recomputed).empty());
    recomputed.figures->Sludge_mgkgVSS *= 2;
    EXPECT_EQ(modSimDocument::CompareResults(older.value().results, recomputed).size(), 1u);

    // The first format: no figures, the default dilution, and the figures of a recomputation
    // are not compared with anything.
    QJsonObject first = root;
    first.insert(QStringLiteral("version"), 1);
    QJsonObject results = first.value(QStringLiteral("results")).toObject();
    // The figures have to go along with the version number, since a document of version 1 that
    // holds them is refused, as the case FiguresInVersionOne shows.
    results.remove(QStringLiteral("figures"));
    first.insert(QStringLiteral("results"), results);
    const QResult<modSimDocument::Document> old =
        modSimDocument::Parse(QJsonDocument(first).toJson());
    ASSERT_TRUE(old.ok()) << old.message().toStdString();
    EXPECT_FALSE(old.value().results.figures.has_value());
    EXPECT_EQ(old.value().Dilution, 10.0f);
    EXPECT_TRUE(modSimDocument::CompareResults(old.value().results,
                                               modSimDocument::ResultsOf(s.Plant, s.Totals, 20))
                    .empty());

    // The dilution is an input: another one is an unsaved change.
    const Document a = modSimDocument::FromState(s, {}, SavedAt);
    s.Dilution = 10;
    EXPECT_FALSE(modSimDocument::SameInputs(a, modSimDocument::FromState(s, {}, SavedAt)));
}

TEST(DocumentResults, DifferencesAboveOneMillionthAreListedWithBothValues)
{
    const SimulationState s =
        computed(Samples::typeOneChemical(), Samples::activatedSludge(), 0.5f);
    // No dilution is passed, so the default applies; the same results serve as both sides of the
    // comparisons, which makes its value irrelevant here.
    const modSimDocument::Results saved = modSimDocument::ResultsOf(s.Plant, s.Totals);
    EXPECT_TRUE(modSimDocument::CompareResults(saved, saved).empty());

    modSimDocument::Results now = saved;
    // Singles near 1 lie about 1.2e-7 apart, so 1 + 3e-6 is some 25 steps up and well above a
    // millionth. The factor for the effluent rounds to about 1 + 2.4e-7: a real change of the
    // number, but below the limit.
    now.tanks[1].Biodegradation_pct = saved.tanks[1].Biodegradation_pct * (1 + 3e-6f);
    now.Effluent_gh = saved.Effluent_gh * (1 + 2e-7f); // within a millionth
    const auto differences = modSimDocument::CompareResults(saved, now);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].what, QStringLiteral("Tank 2 biodegradation (%)"));
    EXPECT_EQ(differences[0].saved, saved.tanks[1].Biodegradation_pct);
    EXPECT_EQ(differences[0].now, now.tanks[1].Biodegradation_pct);

    // The figures too, and a sludge figure that one of them lacks.
    modSimDocument::Results figures = saved;
    figures.figures->Receiving_ugL *= 1.01;
    // Clearing the flag alone is enough: both sludge numbers are still in the struct, but count as
    // missing. With the receiving water raised by 1 % that makes three differences, and the
    // missing side is listed as 0.
    figures.figures->SludgeDefined = false;
    const auto changed = modSimDocument::CompareResults(saved, figures);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0].what, QStringLiteral("Receiving water concentration (\u00B5g/L)"));
    EXPECT_EQ(changed[1].what, QStringLiteral("Concentration on the sludge solids (mg/kg VSS)"));
    EXPECT_EQ(changed[1].saved, float(saved.figures->SludgeSolids_mgkgVSS));
    EXPECT_EQ(changed[2].what,
              QStringLiteral("Concentration in the wasted sludge, solids and liquor (mg/kg VSS)"));
    EXPECT_EQ(changed[2].now, 0.0f);

    // The totals are the sums over the tanks, and the plant's own total removal.
    float biodegradation = 0;
    for (const auto& t : saved.tanks)
        biodegradation += t.Biodegradation_gh;
    // The total and this sum may add up rounded singles differently, hence a tolerance of one part
    // in ten thousand instead of equality.
    EXPECT_NEAR(saved.total.Biodegradation_gh, biodegradation, 1e-4 * biodegradation);
    EXPECT_EQ(saved.total.Losses_pct, s.Plant.TotalLosses_pct);
    // The mass balance: what the plant removes and what leaves with the effluent make up the whole
    // inflow, 100 %.
    EXPECT_NEAR(saved.total.Losses_pct + saved.Effluent_pct, 100, 1e-3);
}

} // namespace

namespace {

// An acid with every optional input and a plant with its conditions.
SimulationState withOptionalInputs()
{
    // Dissociation comes with the pKa and the ion inputs, which a neutral chemical may not hold.
    // Values such as 4.15 and 3.2 have no exact binary form, so reading them back unchanged says
    // something about the number text as well.
    ChemicalRecord acid = Samples::typeOneChemical();
    acid.Dissociation = DissociationAcid;
    acid.pKa = 4.15f;
    acid.IonLogDrop = 3.2f;
    acid.SludgeKd_Lkg = 16;
    acid.HenryEnthalpy_kJmol = 55.5f;
    acid.BiodegradationTemperature_C = 20;
    acid.SourcePKa = "handbook";
    PlantRecord plant = Samples::activatedSludge();
    plant.WaterTemperature_C = 12.5f;
    plant.pH = 7.4f;
    plant.BiodegradationTheta = 1.05f;
    return computed(acid, plant, 0.5f);
}

} // namespace

// The optional inputs are written only when given and read back exactly; a document of an
// earlier format cannot hold them, and a neutral chemical's ion inputs are not its keys.
TEST(DocumentOptionalInputs, ReadBackExactlyAndOnlyWhereTheyApply)
{
    const SimulationState s = withOptionalInputs();
    const QByteArray json = jsonOf(s);
    const QResult<Document> read = modSimDocument::Parse(json);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const ChemicalRecord& c = read.value().chemical;
    EXPECT_EQ(c.Dissociation, DissociationAcid);
    EXPECT_EQ(c.pKa, s.Chemical.pKa);
    EXPECT_EQ(c.IonLogDrop, s.Chemical.IonLogDrop);
    EXPECT_EQ(c.SludgeKd_Lkg, s.Chemical.SludgeKd_Lkg);
    EXPECT_EQ(c.HenryEnthalpy_kJmol, s.Chemical.HenryEnthalpy_kJmol);
    EXPECT_EQ(c.BiodegradationTemperature_C, s.Chemical.BiodegradationTemperature_C);
    EXPECT_EQ(c.SourcePKa, "handbook");
    const PlantRecord& p = read.value().plant;
    EXPECT_EQ(p.WaterTemperature_C, s.Plant.WaterTemperature_C);
    EXPECT_EQ(p.pH, s.Plant.pH);
    EXPECT_EQ(p.BiodegradationTheta, s.Plant.BiodegradationTheta);

    // Without them, none of their keys.
    const QByteArray plain =
        jsonOf(computed(Samples::typeOneChemical(), Samples::activatedSludge(), 0.5f));
    // These are searched as plain text anywhere in the document. The quote after pH marks the end
    // of a key, so that longer words starting with those letters do not match.
    for (const char* k : {"Dissociation", "pKa", "IonLogDrop", "SludgeKd_Lkg",
                          "HenryEnthalpy_kJmol", "Water Temperature", "pH\"", "Theta"})
        EXPECT_FALSE(plain.contains(k)) << k;

    // Applies a change to the acid's document, not to validDocument, which has no optional inputs
    // to refuse. It returns the field and the message, or an empty text if the document was
    // accepted, which then fails every comparison below.
    const auto refusal = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject root = QJsonDocument::fromJson(json).object();
        change(root);
        const QResult<Document> r = modSimDocument::Parse(QJsonDocument(root).toJson());
        return r.ok() ? std::string()
                      : r.error().field.toStdString() + ": " + r.message().toStdString();
    };
    // Several keys are unknown to version 2. The one expected is the first in the sorted order of
    // QJsonObject, where "BiodegradationTemperature_C" comes before "Dissociation".
    EXPECT_EQ(refusal([](QJsonObject& r) { r.insert(QStringLiteral("version"), 2); }),
              "BiodegradationTemperature_C: The key \"BiodegradationTemperature_C\" in the "
              "document's chemical is not part of a simulation document.");
    // With a dissociation of 0 the chemical is neutral, and the ion inputs still in the document
    // no longer apply. IonLogDrop is named before pKa because capitals sort before small letters.
    EXPECT_EQ(refusal(setting("chemical", "Dissociation", 0)),
              "IonLogDrop: The document's chemical holds \"IonLogDrop\", which a chemical of "
              "type 1 with half-lives does not use.");
    EXPECT_EQ(refusal(setting("chemical", "Dissociation", 3)),
              "Dissociation: The value of \"Dissociation\" in the document's chemical is 3; it "
              "must be a whole number from 0 to 2.");
    EXPECT_NE(refusal(removing("chemical", "pKa")).find("so its pKa must be given."),
              std::string::npos);
    EXPECT_NE(refusal(setting("plant", "pH", 11)).find("The pH is 11; it must be from 4 to 10."),
              std::string::npos);
}
