// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison table: the inputs that differ come first, fields a simulation does not have stay
// empty, the differences to the first column, and the file the window and fendra-cli write.

#include "documents/modCompareTable.h"
#include "documents/modSimDocument.h"
#include "model/modSimulationInputs.h"
#include "tests/support/SampleSimulations.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Samples;
using modCompareTable::Cell;
using modCompareTable::Difference;
using modCompareTable::Row;
using modCompareTable::Section;
using modCompareTable::Table;

// The document of a simulation computed from a stored chemical and plant.
modSimDocument::Document documentOf(const ChemicalRecord& chemical, const PlantRecord& plant,
                                    float inflow, const std::string& id = "=1+1")
{
    SimulationState s;
    EXPECT_TRUE(modSimulationInputs::PrepareChemical(chemical, s.Chemical).ok());
    EXPECT_TRUE(modSimulationInputs::PreparePlant(plant, s.Plant).ok());
    s.General.SimID = id;
    s.Totals.InflowChemConc_gm3 = inflow;
    EXPECT_TRUE(modFendraCalcs::ComputeSimulation(s.Chemical, s.Plant, s.Totals,
                                                  s.General.ReadyTestHalfLives)
                    .ok());
    return modSimDocument::FromState(s, {}, QDateTime::currentDateTime());
}

modCompareTable::Simulation computed(const modSimDocument::Document& d, const char* label)
{
    const QResult<modCompareTable::Simulation> c =
        modCompareTable::FromDocument(d, QString::fromLatin1(label));
    EXPECT_TRUE(c.ok()) << c.message().toStdString();
    return c.value();
}

const Row* findRow(const Table& t, const QString& field, const QString& unit = {})
{
    for (const Row& r : t.rows) {
        if (r.field == field && (unit.isEmpty() || r.unit == unit))
            return &r;
    }
    return nullptr;
}

// Two documents of the same chemical and plant but for the area of the aeration vessel: that row
// alone is a differing input, it comes first, and the file holds it first too.
TEST(CompareTable, TheOneDifferingPlantValueComesFirst)
{
    PlantRecord larger = activatedSludge();
    larger.Tanks[1].Area = 1250;
    const Table t =
        modCompareTable::Build({computed(documentOf(typeOneChemical(), activatedSludge(), 2), "A"),
                                computed(documentOf(typeOneChemical(), larger, 2), "B")},
                               4);

    ASSERT_FALSE(t.rows.empty());
    EXPECT_EQ(t.differing, 1);
    const Row& first = t.rows.front();
    EXPECT_EQ(first.field, QStringLiteral("Area, tank 2"));
    EXPECT_EQ(first.unit, QStringLiteral("m\u00B2"));
    EXPECT_EQ(first.section, Section::DifferingInput);
    EXPECT_EQ(first.cells[0].text, QStringLiteral("1000"));
    EXPECT_EQ(first.cells[1].text, QStringLiteral("1250"));
    for (std::size_t i = 1; i < t.rows.size(); ++i)
        EXPECT_NE(t.rows[i].section, Section::DifferingInput) << t.rows[i].field.toStdString();

    double value = 0;
    ASSERT_TRUE(modCompareTable::DifferenceOf(first, 1, Difference::Absolute, value));
    EXPECT_DOUBLE_EQ(value, 250);
    ASSERT_TRUE(modCompareTable::DifferenceOf(first, 1, Difference::Relative, value));
    EXPECT_DOUBLE_EQ(value, 25);

    // Every input the plant uses is there once; the results follow the inputs.
    EXPECT_NE(findRow(t, QStringLiteral("Sludge VSS concentration, tank 3")), nullptr);
    EXPECT_EQ(findRow(t, QStringLiteral("Area, tank 4")), nullptr);
    const Row* effluent =
        findRow(t, QStringLiteral("Effluent concentration"), QStringLiteral("\u00B5g/L"));
    const Row* receiving = findRow(t, QStringLiteral("Receiving-water concentration"));
    const Row* sludge =
        findRow(t, QStringLiteral("Concentration in the wasted sludge, solids and liquor"));
    const Row* solids = findRow(t, QStringLiteral("Concentration on the sludge solids"));
    ASSERT_TRUE(effluent && receiving && sludge && solids);
    EXPECT_EQ(effluent->section, Section::Result);
    for (int c = 0; c < 2; ++c) {
        // The receiving water at a dilution of 4.
        EXPECT_NEAR(receiving->cells[c].number, effluent->cells[c].number / 4,
                    1e-12 * effluent->cells[c].number);
        EXPECT_EQ(sludge->cells[c].kind, Cell::Kind::Number); // the plant wastes sludge
        // The sorbed part of the chemical wasted, never more than all of it.
        ASSERT_EQ(solids->cells[c].kind, Cell::Kind::Number);
        EXPECT_GT(solids->cells[c].number, 0);
        EXPECT_LE(solids->cells[c].number, sludge->cells[c].number);
    }

    const QList<QByteArray> lines = modCompareTable::ToCsv(t).split('\n');
    EXPECT_EQ(lines[0], QByteArray("field,unit,A,B"));
    EXPECT_EQ(lines[1], QByteArray("\"Area, tank 2\",m\u00B2,1000,1250"));
    // The simulation ID, the same in both, is guarded against spreadsheet formulas.
    EXPECT_TRUE(lines.contains(QByteArray("Simulation ID,,\"'=1+1\",\"'=1+1\"")));

    const QList<QByteArray> withDifference =
        modCompareTable::ToCsv(t, Difference::Relative).split('\n');
    EXPECT_EQ(withDifference[0], QByteArray("field,unit,A,B,\"B (difference, %)\""));
    EXPECT_EQ(withDifference[1], QByteArray("\"Area, tank 2\",m\u00B2,1000,1250,25"));
}

// Fields that only some simulations have (another chemical type, a Ready Test result, a third
// tank) stay empty for the others and count as differing; a field no simulation has is left out.
// The chemical's and plant's names say when a simulation's entry was not its stored row: the
// current simulation's as compared now, a document's as it saved them.
TEST(CompareTable, NamesSayWhenTheEntryIsNotItsStoredRow)
{
    using modSimDocument::StoredState;
    modSimDocument::Document changed = documentOf(typeOneChemical(), activatedSludge(), 1);
    changed.sources = {{}, StoredState::SameAsStored, StoredState::DiffersFromStored};
    SimulationState current;
    modSimDocument::Restore(documentOf(typeOneChemical(), activatedSludge(), 1), current);
    current.Plant = computed(changed, "a").plant;
    const Table t = modCompareTable::Build(
        {modCompareTable::FromState(current, QStringLiteral("Current simulation"),
                                    {{}, StoredState::NotInDatabase, StoredState::NotCompared}),
         computed(changed, "Changed")});
    const QString chemical = QString::fromStdString(typeOneChemical().Name);
    const QString plant = QString::fromStdString(activatedSludge().Name);
    const Row* chemicalRow = findRow(t, QStringLiteral("Chemical"));
    const Row* plantRow = findRow(t, QStringLiteral("Treatment plant"));
    ASSERT_TRUE(chemicalRow && plantRow);
    EXPECT_EQ(chemicalRow->cells[0].text, chemical + " (not in the database)");
    EXPECT_EQ(chemicalRow->cells[1].text, chemical);
    EXPECT_EQ(plantRow->cells[0].text, plant);
    EXPECT_EQ(plantRow->cells[1].text, plant + " (differs from the stored entry)");
    EXPECT_EQ(plantRow->section, Section::DifferingInput);
    EXPECT_TRUE(modCompareTable::ToCsv(t).contains("differs from the stored entry"));
}

TEST(CompareTable, FieldsOfOneSimulationOnlyAreEmptyForTheOthers)
{
    const Table t = modCompareTable::Build(
        {computed(documentOf(typeOneChemical(), activatedSludge(), 1), "half-lives"),
         computed(documentOf(typeThreeReadyTest(), twoLagoons(), 1), "ready test")});
    const struct {
        const char* field;
        Cell::Kind first, second;
    } cases[] = {
        {"Log Kow", Cell::Kind::Number, Cell::Kind::None},
        {"Water-air partition coefficient", Cell::Kind::None, Cell::Kind::Number},
        {"Ready Test result", Cell::Kind::None, Cell::Kind::Number},
        {"Primary half-life", Cell::Kind::Number, Cell::Kind::None},
        {"Area, tank 3", Cell::Kind::Number, Cell::Kind::None},
        {"Tank type, tank 1", Cell::Kind::Text, Cell::Kind::Text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const Row* row = findRow(t, QString::fromLatin1(c.field));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->section, Section::DifferingInput);
        EXPECT_EQ(row->cells[0].kind, c.first);
        EXPECT_EQ(row->cells[1].kind, c.second);
    }
    EXPECT_EQ(findRow(t, QStringLiteral("Tank type, tank 1"))->cells[1].text,
              QStringLiteral("Lagoon - F"));
    // Neither chemical is of type 2.
    EXPECT_EQ(findRow(t, QStringLiteral("Solids-water partition coefficient")), nullptr);
    // The lagoons waste no sludge: no concentration in it.
    for (const char* caption : {"Concentration on the sludge solids",
                                "Concentration in the wasted sludge, solids and liquor"}) {
        const Row* sludge = findRow(t, QString::fromLatin1(caption));
        ASSERT_NE(sludge, nullptr) << caption;
        EXPECT_EQ(sludge->cells[1].kind, Cell::Kind::None);
    }
    const std::vector<QStringList> texts = modCompareTable::TextRows(t, Difference::Absolute);
    for (const QStringList& line : texts) {
        if (line[0].startsWith(QLatin1String("Concentration "))) {
            EXPECT_TRUE(line[3].isEmpty());
            EXPECT_TRUE(line[4].isEmpty()); // no difference to nothing
        }
    }
}

// The optional inputs are compared where a simulation gives them: an acid's dissociation and
// pKa and a plant's pH stand apart from a simulation without them, and the results differ.
TEST(CompareTable, OptionalInputsGivenByOneSimulationDiffer)
{
    ChemicalRecord acid = typeOneChemical();
    acid.Dissociation = DissociationAcid;
    acid.pKa = 4.5f;
    PlantRecord plant = activatedSludge();
    plant.pH = 6.5f;
    const Table t = modCompareTable::Build(
        {computed(documentOf(typeOneChemical(), activatedSludge(), 1), "neutral"),
         computed(documentOf(acid, plant, 1), "acid")});
    const struct {
        const char* field;
        const char* second;
    } cases[] = {{"Dissociation", "acid"}, {"pKa", "4.5"}, {"pH", "6.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const Row* row = findRow(t, QString::fromLatin1(c.field));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->section, Section::DifferingInput);
        EXPECT_EQ(row->cells[0].kind, Cell::Kind::None);
        EXPECT_EQ(row->cells[1].text, QString::fromLatin1(c.second));
    }
    EXPECT_EQ(findRow(t, QStringLiteral("Water temperature")), nullptr);
    const Row* effluent = findRow(t, QStringLiteral("Effluent"), QStringLiteral("g/h"));
    ASSERT_NE(effluent, nullptr);
    EXPECT_GT(effluent->cells[1].number, effluent->cells[0].number);
}

TEST(CompareTable, DifferenceToTheFirstColumn)
{
    const auto numbers = [](double a, double b) {
        Row r;
        for (double v : {a, b}) {
            Cell c;
            c.kind = Cell::Kind::Number;
            c.number = v;
            r.cells.push_back(c);
        }
        return r;
    };
    const struct {
        double first, other;
        Difference kind;
        bool defined;
        double expected;
    } cases[] = {
        {100, 150, Difference::Absolute, true, 50}, {100, 150, Difference::Relative, true, 50},
        {8, 2, Difference::Relative, true, -75},    {-4, -2, Difference::Relative, true, 50},
        {0, 0, Difference::Relative, true, 0},      {0, 5, Difference::Relative, false, 0},
        {0, 5, Difference::Absolute, true, 5},      {3, 3, Difference::None, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.other);
        double value = -1;
        EXPECT_EQ(modCompareTable::DifferenceOf(numbers(c.first, c.other), 1, c.kind, value),
                  c.defined);
        if (c.defined) {
            EXPECT_DOUBLE_EQ(value, c.expected);
        }
    }
    Row text;
    text.cells = {Cell{Cell::Kind::Text, 0, QStringLiteral("a")},
                  Cell{Cell::Kind::Text, 0, QStringLiteral("b")}};
    double value = 0;
    EXPECT_FALSE(modCompareTable::DifferenceOf(text, 1, Difference::Absolute, value));
}

// Documents are read and computed from their files; the same name in two folders still gives two
// columns that tell them apart, and a file that cannot be read is named.
TEST(CompareTable, DocumentsFromFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("b")));
    const QString a = dir.filePath(QStringLiteral("plant.fendra"));
    const QString b = dir.filePath(QStringLiteral("b/plant.fendra"));
    ASSERT_TRUE(modSimDocument::Save(a, documentOf(typeTwoChemical(), onePrimaryTank(), 1)).ok());
    ASSERT_TRUE(modSimDocument::Save(b, documentOf(typeTwoChemical(), twoLagoons(), 1)).ok());
    const QResult<modCompareTable::Simulation> first = modCompareTable::FromFile(a);
    const QResult<modCompareTable::Simulation> second = modCompareTable::FromFile(b);
    ASSERT_TRUE(first.ok() && second.ok());
    const Table t = modCompareTable::Build({first.value(), second.value()});
    EXPECT_EQ(t.labels, (QStringList{QStringLiteral("plant"), QStringLiteral("plant (2)")}));

    const QString missing = dir.filePath(QStringLiteral("none.fendra"));
    const QResult<modCompareTable::Simulation> refused = modCompareTable::FromFile(missing);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(missing)) << refused.message().toStdString();
}

} // namespace
