// SPDX-License-Identifier: GPL-3.0-or-later
// The printed report, written to PDF on the offscreen platform and read back word by word with
// pdftotext: the pages of each choice of outputs, the lines of the table pages and the places of
// their text columns.
#include "tests/reports/PrintTestSupport.h"

#include "reports/modPrintReport.h"
#include "tests/support/FileFaults.h"
#include "tests/support/SampleSimulations.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PrintTest;
using namespace Samples;

namespace {

// The records of a finished computation, with the unit signs the main window sets.
SimulationState computed(ChemicalRecord chem, PlantRecord plant)
{
    const ComputedSimulation simulation = computeSimulation(std::move(chem), std::move(plant));
    EXPECT_TRUE(simulation.result.ok()) << simulation.result.message();
    return simulation.state;
}

// The average character width of 10-point Arial (904/2048 of the em), in points, and the
// left edge of the printable area on the page (a quarter inch), which pdftotext measures from.
constexpr double ColumnUnit10 = 10.0 * 904.0 / 2048.0;
constexpr double PrintableLeft = 18.0;

double columnX(int c)
{
    return PrintableLeft + (c - 1) * ColumnUnit10;
}

modPrintReport::Stamp fixedStamp()
{
    return {QStringLiteral("2024-05-06"), QStringLiteral("10:11:12"),
            QDateTime(QDate(2024, 5, 6), QTime(10, 11, 12))};
}

class PrintReport : public ::testing::Test {
protected:
    QTemporaryDir dir;

    int written = 0;
    QString lastPath() const { return dir.filePath(QStringLiteral("report%1.pdf").arg(written)); }

    Document write(const SimulationState& state, modPrintReport::Pages pages,
                   const modPrintReport::Stamp& stamp = fixedStamp())
    {
        ++written;
        const QString path = lastPath();
        const QString failed = modPrintReport::WritePdf(path, state, pages, stamp).message();
        EXPECT_TRUE(failed.isEmpty()) << failed.toStdString();
        return readPdf(path);
    }
};

struct PagesCase {
    const char* name;
    modPrintReport::Pages pages;
    std::vector<QString> firstLines; // a line that identifies each page, in order
};

TEST_F(PrintReport, EachChoiceOfOutputsGivesItsPagesInOrder)
{
    const SimulationState state = computed(typeOneChemical(), activatedSludge());
    const std::vector<QString> tables = {"FENDRA MODEL", "Page 2 of 4", "Page 3 of 4",
                                         "Page 4 of 4"};
    const std::vector<QString> diagrams = {"Page 1 of Diagrams", "Page 2 of Diagrams"};
    const QString chart = QStringLiteral("Chemical Removal");
    auto join = [](std::vector<QString> a, const std::vector<QString>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<PagesCase> cases = {
        {"tables only", {true, false, false}, tables},
        {"diagrams only", {false, true, false}, diagrams},
        {"charts only", {false, false, true}, {chart}},
        {"tables and diagrams", {true, true, false}, join(tables, diagrams)},
        {"tables and charts", {true, false, true}, join(tables, {chart})},
        {"all three", {true, true, true}, join(join(tables, diagrams), {chart})},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = write(state, c.pages);
        ASSERT_EQ(doc.size(), c.firstLines.size());
        for (std::size_t p = 0; p < doc.size(); ++p)
            // The first line of page 1 also holds the title of the assessment figures.
            EXPECT_TRUE(hasLinePrefix(doc[p], c.firstLines[p])) << "page " << p + 1;
    }
}

TEST_F(PrintReport, TablePagesOfThreeTanks)
{
    SimulationState state = computed(typeOneChemical(), activatedSludge());
    // Without the signs in the records (a state built without the main window) the report
    // still prints the units with their own characters.
    state.General.CubedSign.clear();
    state.General.SquaredSign.clear();
    state.General.SimID = "Run 7";
    state.General.Comments = "naphthalene screening";
    const Document doc = write(state, {true, false, false});
    ASSERT_EQ(doc.size(), 4u);

    // Inputs and hand-computed volumes (area x depth) and biosolids volumes (fraction x volume).
    for (const char* line : {
             "Simulation ID: Run 7",
             "Additional Description/Comments: naphthalene screening",
             "Date: 2024-05-06 Time: 10:11:12",
             "CHEMICAL NAME: Naphthalene-like",
             "TREATMENT PLANT NAME: Activated sludge",
             "Z values, mol/Pa m\u00b3",
             "Chemical Type 1 Air " /* prefix; Z value follows */,
             "Log Kow 3.30 Derived Partition Coefficients",
             "Number of Tanks: 3",
             "Tank 1 n/a Tank 2 2500 Tank 3 n/a",
             "Tank 1 Tank 2 Tank 3",
             "Primary Aeration Settling",
             "Area 400 1000 600 m\u00b2",
             "Depth 3.00 4.00 3.50 m",
             "Volume 1194 3992 2096 m\u00b3",
             "Biosolids Volume 6.00 8.00 4.20 m\u00b3",
             "Biosolids Density 1000 kg/m\u00b3",
         })
        EXPECT_TRUE(hasLinePrefix(doc[0], QString::fromUtf8(line))) << line;

    // Page 2: water flows. Influent 1000 m3/h; the primary tank wastes 5, the settler returns
    // 500 to the aeration tank and wastes 10.
    EXPECT_TRUE(hasLinePrefix(doc[1], QStringLiteral("Fraction of Influent Flow")));
    EXPECT_TRUE(hasLinePrefix(doc[1], QStringLiteral("Recycle 0 0 0.500")));
    // 0.01 as a single lies just below 0.01, so it shows in the scientific band.
    EXPECT_TRUE(hasLinePrefix(doc[1], QStringLiteral("Remove 5.00E-03 0 1.00E-02")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Inflow 1000 995 1495")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Returned 0 500 0")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Outflow 995 1495 985")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("hours days hours days hours days")));

    // Page 3 and 4: the mass balance closes, and every tank table has three value columns.
    EXPECT_TRUE(hasLinePrefix(doc[2], QStringLiteral("Influent ")));
    EXPECT_TRUE(hasLine(doc[2], QStringLiteral("Overall Mass Balance g/h mol/h %")));
    EXPECT_TRUE(hasLinePrefix(doc[2], QStringLiteral("Fugacity ")));
    EXPECT_EQ(lineStarting(doc[2], "Fugacity").size(), 5u); // label, 3 values, unit
    EXPECT_TRUE(hasLinePrefix(doc[2], QStringLiteral("mol / m\u00b3 Pa Tank 1 Tank 2 Tank 3")));
    EXPECT_TRUE(hasLinePrefix(doc[3], QStringLiteral("mol/Pa.h Tank 1 Tank 2 Tank 3")));
    EXPECT_EQ(lineStarting(doc[3], "Bubble Volat'n").size(), 5u); // 2 words, 3 tanks
    EXPECT_TRUE(hasLinePrefix(doc[3], QStringLiteral("Bubble Volat'n - ")));
}

// The assessment figures are one block at the top right of page 1, beside the heading lines,
// captions at column 52 and values at column 84, the dilution in the receiving water's line;
// everything else on page 1 keeps its place, also with a Ready Test and comments.
TEST_F(PrintReport, PageOneCarriesTheAssessmentFigures)
{
    for (const ChemicalRecord& chemical : {typeOneChemical(), typeThreeReadyTest()}) {
        SCOPED_TRACE(chemical.Name);
        SimulationState state = computed(chemical, activatedSludge());
        state.General.SimID = "Run 7";
        state.General.Comments = "upgrade option B";
        state.Dilution = 20;
        const Document doc = write(state, {true, false, false});
        ASSERT_EQ(doc.size(), 4u);
        // The words right of column 50 above the simulation ID: the block alone.
        std::vector<Line> block;
        for (const Line& line : doc[0]) {
            if (lineText(line).startsWith(QStringLiteral("Simulation ID")))
                break;
            Line right;
            for (const Word& w : line)
                if (w.x > columnX(50))
                    right.push_back(w);
            if (!right.empty())
                block.push_back(right);
        }
        ASSERT_EQ(block.size(), 5u);
        EXPECT_EQ(lineText(block[0]), QStringLiteral("Assessment Figures"));
        // Within a point: a glyph's side bearing.
        EXPECT_NEAR(block[0][0].x, columnX(52), 1.0);
        const Line& effluent = block[1];
        const Line& receiving = block[4];
        ASSERT_EQ(effluent.size(), 6u) << lineText(effluent).toStdString();
        EXPECT_EQ(lineText(effluent).left(23), QStringLiteral("Effluent concentration "));
        EXPECT_TRUE(
            lineText(block[2]).startsWith(QStringLiteral("Concentration on the sludge solids ")));
        EXPECT_TRUE(lineText(block[3]).startsWith(
            QStringLiteral("Concentration in the wasted sludge, solids and liquor ")));
        for (const Line& line : {block[2], block[3]})
            EXPECT_TRUE(lineText(line).endsWith(QStringLiteral(" mg/kg VSS")));
        ASSERT_EQ(receiving.size(), 6u) << lineText(receiving).toStdString();
        EXPECT_TRUE(
            lineText(receiving).startsWith(QStringLiteral("Receiving water, dilution 20 ")));
        // The values stand in one column, at column 84 or past the longest caption, which
        // never runs into its value, and within the page.
        EXPECT_GE(effluent[2].x, columnX(84) - 1.0);
        EXPECT_NEAR(receiving[4].x, effluent[2].x, 1.0);
        const Line& solids = block[2];
        ASSERT_GE(solids.size(), 7u);
        EXPECT_NEAR(solids[5].x, effluent[2].x, 1.0) << lineText(solids).toStdString();
        const Line& sludge = block[3];
        ASSERT_GE(sludge.size(), 10u);
        EXPECT_NEAR(sludge[8].x, effluent[2].x, 1.0) << lineText(sludge).toStdString();
        EXPECT_GT(sludge[8].x - sludge[7].right, 3.0) << lineText(sludge).toStdString();
        // The right edge of the printable area of an A4 page, narrower than a letter page.
        constexpr double printableRight = 595.0 - PrintableLeft;
        EXPECT_LT(sludge.back().right, printableRight) << lineText(sludge).toStdString();
        EXPECT_EQ(effluent[3].text, QStringLiteral("\u00b5g/L"));
        // Display form has three significant digits.
        const double ugL = effluent[2].text.toDouble(), gm3 = effluent[4].text.mid(1).toDouble();
        EXPECT_NEAR(gm3 * 1000, ugL, ugL * 0.006);
        EXPECT_NEAR(receiving[4].text.toDouble(), ugL / 20, ugL / 20 * 0.006);
        EXPECT_TRUE(hasLinePrefix(doc[0], QStringLiteral("Biosolids Density")));
    }
}

TEST_F(PrintReport, OneTankTablesHaveOneColumnAndTheirUnitsMoveLeft)
{
    const SimulationState one = computed(typeOneChemical(), onePrimaryTank());
    const SimulationState three = computed(typeOneChemical(), activatedSludge());
    const Document doc1 = write(one, {true, false, false});
    const Document doc3 = write(three, {true, false, false});

    EXPECT_TRUE(hasLine(doc1[0], QStringLiteral("Area 100 m\u00b2")));
    EXPECT_TRUE(hasLine(doc1[0], QStringLiteral("Volume 396 m\u00b3")));
    EXPECT_TRUE(hasLine(doc1[1], QString::fromUtf8("m\u00b3/h Tank 1")));
    EXPECT_FALSE(hasLinePrefix(doc1[0], QStringLiteral("Tank 1 Tank 2")));

    // Unit columns of the tank tables: 37 + 12n on page 1, 37 + 15n for the tank results.
    struct UnitCase {
        const Document* doc;
        std::size_t page;
        const char* row;
        int column;
    };
    const std::vector<UnitCase> units = {
        {&doc1, 0, "Area", 49},
        {&doc3, 0, "Area", 73},
        {&doc1, 2, "Fugacity", 52},
        {&doc3, 2, "Fugacity", 82},
    };
    for (const UnitCase& u : units) {
        SCOPED_TRACE(u.row);
        const Line line = lineStarting((*u.doc)[u.page], u.row);
        ASSERT_FALSE(line.empty());
        EXPECT_NEAR(line.back().x, columnX(u.column), 2.0);
    }

    // Value columns and the page number column.
    const Line volume = lineStarting(doc3[0], "Volume");
    ASSERT_EQ(volume.size(), 5u);
    EXPECT_NEAR(volume[0].x, PrintableLeft + 25, 0.5); // the margin
    EXPECT_NEAR(volume[1].x, columnX(37), 1.0);
    EXPECT_NEAR(volume[2].x, columnX(49), 1.0);
    EXPECT_NEAR(volume[3].x, columnX(61), 1.0);
    EXPECT_NEAR(lineStarting(doc3[1], "Page")[0].x, columnX(116), 2.0);
}

TEST_F(PrintReport, TypeTwoChemicalWording)
{
    const Document doc =
        write(computed(typeTwoChemical(), activatedSludge()), {true, false, false});
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Partition Coefficients")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Air-water, Kaw 1.00E-02"))); // single 0.01
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Biosolid-water, Ksw 500")));
    EXPECT_FALSE(hasLinePrefix(doc[0], QStringLiteral("Log Kow")));
    EXPECT_TRUE(hasLinePrefix(doc[2], QStringLiteral("Aquivalence ")));
    EXPECT_EQ(lineStarting(doc[2], "Aquivalence").back().text, QString::fromUtf8("mol/m\u00b3"));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Z values, unitless")));
    EXPECT_FALSE(hasLinePrefix(doc[2], QStringLiteral("Fugacity")));
    EXPECT_TRUE(hasLinePrefix(doc[2], QStringLiteral("unitless Tank 1")));
    EXPECT_TRUE(hasLinePrefix(doc[3], QString::fromUtf8("m\u00b3/h Tank 1")));
}

TEST_F(PrintReport, PlantWithoutAerationPrintsNotApplicable)
{
    const Document doc = write(computed(typeOneChemical(), twoLagoons()), {true, false, false});
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Tank 1 n/a Tank 2 n/a")));
    EXPECT_TRUE(hasLine(doc[1], QString::fromUtf8("Aerated Biosolids Volume n/a m\u00b3")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Aerated Biosolids Removal n/a g/h")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Retention Time n/a hours n/a days")));
    EXPECT_FALSE(hasLinePrefix(doc[3], QStringLiteral("Bubble")));
}

TEST_F(PrintReport, ReadyTestLineAndHalfLivesFromTheTest)
{
    const SimulationState state = computed(typeThreeReadyTest(), onePrimaryTank());
    const Document doc = write(state, {true, false, false});
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Ready Test value: 85 %")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Water-air, Kwa 50.0")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Biosolid-air, Ksa 1.00E+05")));
    // The half-lives in 2000 mg/L MLSS come from the test, so they print upright; entered ones
    // print in italics, like the Ready Test value.
    const Line readyRow = lineStarting(doc[0], QStringLiteral("Primary "));
    ASSERT_GE(readyRow.size(), 2u);
    const auto readyItalics = italicRuns(lastPath(), 1);
    EXPECT_FALSE(isItalic(readyItalics, readyRow[1]));
    EXPECT_TRUE(isItalic(readyItalics, lineStarting(doc[0], QStringLiteral("Ready Test"))[3]));

    const Document entered =
        write(computed(typeOneChemical(), onePrimaryTank()), {true, false, false});
    EXPECT_FALSE(hasLinePrefix(entered[0], QStringLiteral("Ready Test")));
    const Line enteredRow = lineStarting(entered[0], QStringLiteral("Primary "));
    ASSERT_GE(enteredRow.size(), 3u);
    EXPECT_EQ(enteredRow[1].text, QStringLiteral("48.0"));
    EXPECT_EQ(enteredRow[2].text, QStringLiteral("2.00")); // 48 h in days
    const auto enteredItalics = italicRuns(lastPath(), 1);
    EXPECT_TRUE(isItalic(enteredItalics, enteredRow[1]));
    EXPECT_FALSE(isItalic(enteredItalics, enteredRow[2]));
}

// The plant's conditions, when the computation took them, are named with the chemical's
// parameters and with the mass balance; without them the report is as it was.
TEST_F(PrintReport, ThePlantsConditionsAreNamedWhenTaken)
{
    const Document plain =
        write(computed(typeOneChemical(), activatedSludge()), {true, false, false});
    for (const auto& page : plain)
        EXPECT_FALSE(hasLinePrefix(page, QStringLiteral("Water temperature")));
    ChemicalRecord acid = typeOneChemical();
    acid.Dissociation = DissociationAcid;
    acid.pKa = 4.5f;
    PlantRecord cold = activatedSludge();
    cold.WaterTemperature_C = 10;
    const Document doc = write(computed(acid, cold), {true, false, false});
    int named = 0;
    for (const auto& page : doc)
        named += hasLine(page, QString::fromUtf8("Water temperature: 10 \u00b0C (the chemical's "
                                                 "data are at 25 \u00b0C)"))
                     ? 1
                     : 0;
    EXPECT_EQ(named, 2); // the chemical's parameters and the mass balance

    bool pH = false;
    for (const auto& page : doc)
        pH = pH || hasLinePrefix(page, QStringLiteral("pH: 7, assumed (the plant gives none)"));
    EXPECT_TRUE(pH);
}

TEST_F(PrintReport, NoDateOrCommentsLinesWhenNotWanted)
{
    SimulationState state = computed(typeOneChemical(), onePrimaryTank());
    state.General.Comments.clear();
    const Document doc = write(state, {true, true, true}, modPrintReport::Stamp{});
    ASSERT_EQ(doc.size(), 7u);
    for (std::size_t page : {0u, 4u}) {
        EXPECT_FALSE(hasLinePrefix(doc[page], QStringLiteral("Addition"))) << page;
        EXPECT_TRUE(hasLinePrefix(doc[page], QStringLiteral("Simulation ID:"))) << page;
    }
    for (std::size_t page : {0u, 4u, 6u})
        EXPECT_FALSE(hasWord(doc[page], QStringLiteral("Date:"))) << page;
}

TEST_F(PrintReport, LongCommentsBreakAtBlanksWithinThePage)
{
    SimulationState state = computed(typeOneChemical(), onePrimaryTank());
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    state.General.Comments = words.join(QChar(' ')).toStdString();
    const Document doc = write(state, {true, false, false});
    ASSERT_EQ(doc.size(), 4u);
    QStringList printed;
    for (const Line& line : doc[0])
        for (const Word& w : line)
            if (w.text.startsWith(QStringLiteral("word"))) {
                printed << w.text;
                EXPECT_LT(w.x + 30, 595 - PrintableLeft) << w.text.toStdString(); // A4 width
            }
    EXPECT_EQ(printed, words); // every word, in order, none cut
    // Continuation lines start at the margin.
    EXPECT_NEAR(lineStarting(doc[0], QStringLiteral("word")).front().x, PrintableLeft + 25, 0.5);
}

// A name of the longest kind without a blank: the tables page breaks it under itself within the
// page, nothing lost; the diagram page, whose drawing stands at a fixed place, shortens it in the
// middle to its line.
TEST_F(PrintReport, ALongNameStaysWithinThePage)
{
    SimulationState state = computed(typeOneChemical(), onePrimaryTank());
    const QString name = QStringLiteral("Tetrachloro") + QString(244, QLatin1Char('W'));
    state.Chemical.Name = name.toStdString();
    const Document doc = write(state, {true, true, false});
    QString printed;
    double firstX = -1;
    for (const Line& line : doc[0])
        for (const Word& w : line)
            if (w.text.startsWith(QStringLiteral("Tetrachloro")) ||
                w.text == QString(w.text.size(), QLatin1Char('W'))) {
                if (firstX < 0)
                    firstX = w.x;
                EXPECT_NEAR(w.x, firstX, 0.5); // continuation lines under the first
                EXPECT_LT(w.right, 595 - PrintableLeft + 1);
                printed += w.text;
            }
    EXPECT_EQ(printed.toStdString(), name.toStdString());
    const Line title = lineStarting(doc[5], QStringLiteral("Tetrachloro"));
    ASSERT_FALSE(title.empty());
    const QString shown = lineText(title);
    EXPECT_TRUE(shown.contains(QStringLiteral("\u2026")) && shown.endsWith(" in One tank"))
        << shown.toStdString();
    EXPECT_LT(title.back().right, 595 - PrintableLeft + 1);
}

// Names of 255 characters break over several lines and push the table pages on; every page
// after the first is headed and numbered, and the headings count the pages printed.
TEST_F(PrintReport, LongNamesPushPagesThatAreHeadedAndCounted)
{
    SimulationState state = computed(typeOneChemical(), activatedSludge());
    QString words;
    while (words.size() < 250)
        words += QStringLiteral("Hexachloro ");
    state.Chemical.Name = words.left(255).toStdString();
    state.Plant.Name = words.left(255).toStdString();
    state.General.Comments = words.repeated(3).toStdString();
    const Document doc = write(state, {true, false, false});
    const int pages = int(doc.size());
    EXPECT_GT(pages, 4);
    EXPECT_TRUE(hasLinePrefix(doc[0], QStringLiteral("FENDRA MODEL Assessment Figures")));
    for (int p = 1; p < pages; ++p) {
        EXPECT_TRUE(
            hasLine(doc[std::size_t(p)], QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)))
            << "page " << p + 1;
    }
}

TEST_F(PrintReport, DiagramPagesCarryTheirHeadingsAndTitles)
{
    SimulationState state = computed(typeOneChemical(), activatedSludge());
    state.General.VersionText = "Version 2.11";
    state.General.Comments = "screening";
    const Document doc = write(state, {false, true, false});
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Fendra Model")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Additional Description/Comments: screening")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Version 2.11")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Naphthalene-like in Activated sludge")));
    EXPECT_TRUE(hasLine(doc[0], QStringLiteral("Chemical Mass Balance")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Water Mass Balance and Air Flow")));
    EXPECT_TRUE(hasLine(doc[1], QStringLiteral("Volatile Suspended Solids (VSS) Mass Balance")));
    // The diagrams themselves are drawn: their tank names appear on the pages.
    EXPECT_TRUE(hasWord(doc[0], QStringLiteral("Aeration")));
    EXPECT_TRUE(hasWord(doc[1], QStringLiteral("Settling")));
}

TEST_F(PrintReport, AnUnwritablePathIsReportedNotSucceeded)
{
    const QString failed =
        modPrintReport::WritePdf(dir.filePath(QStringLiteral("missing/folder/report.pdf")),
                                 computed(typeOneChemical(), onePrimaryTank()), {}, false)
            .message();
    EXPECT_TRUE(failed.contains(QStringLiteral("No such file or directory")))
        << failed.toStdString();
}

TEST_F(PrintReport, AFullDiskLeavesTheOldReportAsItWas)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const QByteArray old = QByteArrayLiteral("%PDF-1.4 the old report");
    ASSERT_TRUE(filefaults::writeBytes(path, old));
    const SimulationState state = computed(typeOneChemical(), onePrimaryTank());
    QString failed;
    {
        filefaults::FileSizeLimit limit(8192); // a disk that takes a few pages of data only
        ASSERT_TRUE(limit.active());
        failed = modPrintReport::WritePdf(path, state, {}, false).message();
    }
    EXPECT_TRUE(failed.contains(QStringLiteral("File too large"))) << failed.toStdString();
    EXPECT_EQ(filefaults::bytesOf(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")});
}

} // namespace

// Beside each name, the words that say the entry computed is not its stored row; the stored
// source of a plant whose values were changed is not printed as theirs.
TEST_F(PrintReport, NamesSayWhenTheEntryIsNotItsStoredRow)
{
    using modSimDocument::StoredState;
    PlantRecord plant = activatedSludge();
    plant.Source = "typical design values from a survey";
    const SimulationState state = computed(typeOneChemical(), plant);
    const QString chemical = QString::fromStdString(state.Chemical.Name);
    const QString plantName = QString::fromStdString(state.Plant.Name);
    const struct {
        StoredState chemical, plant;
        QString chemicalLine, plantLine;
        bool plantSource;
    } cases[] = {
        {StoredState::SameAsStored, StoredState::SameAsStored, chemical, plantName, true},
        {StoredState::NotCompared, StoredState::NotInDatabase, chemical,
         plantName + " (not in the database)", true},
        {StoredState::NotInDatabase, StoredState::DiffersFromStored,
         chemical + " (not in the database)", plantName + " (differs from the stored entry)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plantLine.toStdString());
        ++written;
        const modSimDocument::Sources sources{{}, c.chemical, c.plant};
        ASSERT_TRUE(
            modPrintReport::WritePdf(lastPath(), state, {true, false, false}, fixedStamp(), sources)
                .ok());
        const Document doc = readPdf(lastPath());
        ASSERT_FALSE(doc.empty());
        EXPECT_TRUE(hasLine(doc[0], "CHEMICAL NAME: " + c.chemicalLine));
        EXPECT_TRUE(hasLine(doc[0], "TREATMENT PLANT NAME: " + c.plantLine));
        bool source = false;
        for (const Page& page : doc)
            source = source || hasLine(page, QStringLiteral("Plant data typical design values "
                                                            "from a survey"));
        EXPECT_EQ(source, c.plantSource);
    }
}
