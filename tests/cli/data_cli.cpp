// SPDX-License-Identifier: GPL-3.0-or-later
// fendra-cli as a user runs it: listing, a computation with and without the simulation file,
// and every kind of failure with its exit code and message. The commands run in this process;
// the built program runs for one test of each exit code and for the reports, which need its
// drawing module.

#include "core/NumberText.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/FileFaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <utility>

namespace {

using clitest::args;
using clitest::CliRun;

// A temporary copy of the shipped database, and the commands run against it.
class FendraCli : public clitest::ShippedDatabaseCopy {
protected:
    // The commands in this process.
    CliRun run(QStringList arguments, bool withDb = true) const
    {
        // A caller that names its own database, or wants no --db at all, passes withDb false.
        // Leaving it true there would put --db on the line twice, which
        // CommandLineMistakesPrintTheUsage expects to end with exit code 2. The list is taken by
        // value, so the caller's own list stays as it was.
        if (withDb)
            arguments << QStringLiteral("--db") << m_db;
        return clitest::runCommands(arguments);
    }

    // The built program; fileSizeLimit > 0 runs it as on a disk that takes no more than that
    // many bytes in any one file.
    CliRun runProgram(QStringList arguments, bool withDb = true, rlim_t fileSizeLimit = 0) const
    {
        // The child process opens the same copy by its path, so what a test has committed to m_db
        // beforehand is what the program reads.
        if (withDb)
            arguments << QStringLiteral("--db") << m_db;
        return clitest::runProgram(arguments, fileSizeLimit);
    }
};

// Tests extend this line through a temporary, QStringList(Example) << ..., because the constant
// itself must stay the same for the tests that run after them.
const QStringList Example = args({"run", "--chemical", "Toluene", "--plant", "Original System",
                                  "--inflow", "1", "--id", "Example"});

} // namespace

TEST_F(FendraCli, ListsTheStoredNamesInTableOrder)
{
    ModelDatabase db;
    ASSERT_TRUE(db.open(m_db).ok());
    const CliRun chemicals = run(args({"list", "chemicals"}));
    EXPECT_EQ(chemicals.code, 0) << chemicals.err.toStdString();
    EXPECT_EQ(chemicals.out, modDBChemOps::ChemicalNames(db).value().join(u'\n') + u'\n');
    const CliRun plants = run(args({"list", "plants"}));
    EXPECT_EQ(plants.code, 0) << plants.err.toStdString();
    EXPECT_EQ(plants.out, modDBTreatOps::SystemNames(db).value().join(u'\n') + u'\n');
    EXPECT_TRUE(plants.out.startsWith(QStringLiteral("Original System\n")));
}

TEST_F(FendraCli, ListKeepsEveryNameOnOneLine)
{
    {
        // The inner block ends the raw connection before the command opens the file. The name is
        // put together with char() because it holds a line feed (10), a tab (9) and an escape
        // character (27).
        dbtest::RawConnection raw(m_db);
        raw.exec(
            QStringLiteral("INSERT INTO \"Chemicals\" (\"Name\", \"Type\") VALUES "
                           "('Two' || char(10) || 'lines' || char(9) || char(27) || '[1m', 1)"));
    }
    // The stored name has a real line break, yet must come out as one line: the line feed is
    // printed as a backslash and n, the tab as a backslash and t, and the escape character as
    // \x1b. A reader that splits the output on line breaks then still gets one entry per chemical,
    // and no control sequence reaches the terminal.
    const CliRun o = run(args({"list", "chemicals"}));
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(o.out.endsWith(QStringLiteral("\nTwo\\nlines\\t\\x1b[1m\n")))
        << o.out.toStdString();
}

// The program itself, for a run that ends well: the summary on standard output, nothing on
// standard error.
TEST_F(FendraCli, RunPrintsTheMassBalanceAndRemovalByTank)
{
    const CliRun o = runProgram(Example);
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty());
    // 1 g/m3 in 1000 m3/h of influent is 1000 g/h, all of it 100 %.
    EXPECT_TRUE(
        o.out.contains(QRegularExpression(QStringLiteral("\n  Influent +1000 +\\S+ +100\n"))))
        << o.out.toStdString();
    for (const char* text :
         {"Simulation: Example", "Chemical: Toluene", "Effluent", "Total removed", "Tank 3",
          "Settling", "Biodegradation", "Sludge removal", "Volatilization"})
        EXPECT_TRUE(o.out.contains(QString::fromLatin1(text))) << text;
    // The search ignores case and looks inside words, so a chemical or plant whose name contains
    // these three letters could not be used in this test.
    EXPECT_FALSE(o.out.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST_F(FendraCli, RunWritesTheSimulationFile)
{
    const QString csv = path("Example.csv");
    const CliRun o =
        run(QStringList(Example) << QStringLiteral("--csv") << csv << QStringLiteral("--comments")
                                 << QStringLiteral("a, b"));
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("Simulation file written: ") + csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file uses carriage return and line feed. The checks below carry the line break on both
    // sides, so they match whole lines: a label with anything extra before it or after its value
    // would not pass.
    EXPECT_TRUE(bytes.startsWith("FENDRA MODEL\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nSimulation ID:,Example\r\n"));
    // The comment text contains a comma, so its cell is put in quotes; the plain ID in the line
    // above is written without them.
    EXPECT_TRUE(bytes.contains("\r\nAddition Comments/Description:,\"a, b\"\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nCHEMICAL NAME::,Toluene\r\nTREATMENT PLANT NAME:,Original "
                               "System\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n,Tank 1,Tank 2,Tank 3\r\n,Primary,Aeration,Settling\r\n"));
    // The first tank, Primary, has a dash in this row instead of a number.
    EXPECT_TRUE(bytes.contains("\r\nBubble Volat'n,-, "));
}

// Text that Windows-1252 cannot hold is never lost in silence: the default refuses and names
// the characters, --encoding utf-8 writes them with a byte-order mark, and text the code page
// holds ("µg/L €") is written in it as before.
TEST_F(FendraCli, TheSimulationFilesCharacterSetHoldsTheTextOrIsRefused)
{
    const QString csv = path("Encoded.csv");
    // The ID mixes characters that Windows-1252 has (the micro sign and the euro sign) with four
    // that it lacks: a Greek capital omega, an arrow and two East Asian characters. The refusal
    // must name the four and leave out the euro sign.
    const QString id = QString::fromUtf8(
        "Test \xCE\xA9 \xC2\xB5g/L \xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC");
    // Every run made through this helper names the same output file, so the order of the steps
    // below matters: the check that the refused run left no file has to come before the first run
    // that succeeds.
    auto runWith = [&](const QString& idText, QStringList extra) {
        return run(QStringList{"run", "--chemical", "Toluene", "--plant", "Original System",
                               "--inflow", "1", "--id", idText, "--csv", csv} +
                   extra);
    };
    const CliRun refused = runWith(id, {});
    EXPECT_EQ(refused.code, 2);
    for (const char* c : {"\xCE\xA9", "\xE2\x86\x92", "\xE6\x97\xA5", "\xE6\x9C\xAC"}) {
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(c))) << refused.err.toStdString();
    }
    // The euro sign is outside Latin-1 but has a place in Windows-1252, byte 0x80, so a check that
    // tested for Latin-1 instead would wrongly name it here.
    EXPECT_FALSE(refused.err.contains(QString::fromUtf8("\xE2\x82\xAC")));
    EXPECT_FALSE(QFile::exists(csv));

    const CliRun utf8 = runWith(id, {"--encoding", "utf-8"});
    ASSERT_EQ(utf8.code, 0) << utf8.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The literal is split after the byte-order mark because a hex escape takes in every hex digit
    // that follows it: written in one piece, the F of FENDRA would become part of the last escape.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "FENDRA MODEL\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nSimulation ID:," + id.toUtf8() + "\r\n"));

    const CliRun cp1252 = runWith(QString::fromUtf8("\xC2\xB5g/L \xE2\x82\xAC"), {});
    ASSERT_EQ(cp1252.code, 0) << cp1252.err.toStdString();
    // The same QFile object can be opened again because it was closed after the first read; it now
    // reads what the latest run wrote under that path.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the code page the micro sign and the euro sign take one byte each, 0xB5 and 0x80, where
    // UTF-8 needs two and three. Finding these bytes shows that the text was converted and not
    // just copied.
    EXPECT_TRUE(file.readAll().contains("\r\nSimulation ID:,\xB5g/L \x80\r\n"));

    // An encoding name that is not known is a command-line mistake, and so is --encoding without
    // --csv in the next check, where no simulation file is asked for that it could apply to.
    EXPECT_EQ(runWith(id, {"--encoding", "latin-9"}).code, 2);
    EXPECT_EQ(
        run(QStringList(Example) << QStringLiteral("--encoding") << QStringLiteral("utf-8")).code,
        2);
}

// Names and a simulation ID that a spreadsheet would run as formulas are written as text in
// the batch file and the simulation file; numbers, negative ones too, are written as they are.
TEST_F(FendraCli, TextThatStartsLikeAFormulaIsWrittenAsTextInSpreadsheetFiles)
{
    const char* names[] = {"=HYPERLINK(\"http://x\",\"y\")", "+cmd|' /C calc'!A0", "@SUM(1)",
                           "-2+3"};
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        ChemicalRecord chem = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
        for (const char* name : names) {
            chem.Name = name;
            ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok()) << name;
        }
    }
    const QString batch = path("batch.csv");
    QStringList batchLine = args({"batch", "--inflow", "1", "--plant", "Original System", "--out"})
                            << batch;
    for (const char* name : names)
        batchLine << QStringLiteral("--chemical") << QString::fromUtf8(name);
    const CliRun b = run(batchLine);
    ASSERT_EQ(b.code, 0) << b.err.toStdString();
    const QByteArray batchFile = filefaults::bytesOf(batch);
    for (const char* row :
         {"\n\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",Original System,ok,",
          "\n\"'+cmd|' /C calc'!A0\",Original System,ok,", "\n\"'@SUM(1)\",Original System,ok,",
          "\n\"'-2+3\",Original System,ok,"})
        EXPECT_TRUE(batchFile.contains(row)) << row << "\n" << batchFile.toStdString();

    const QString csv = path("formula.csv");
    const CliRun r = run(args({"run", "--chemical", "@SUM(1)", "--plant", "Original System",
                               "--inflow", "1", "--id", "=1+2", "--comments", "-note", "--csv"})
                         << csv);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray simulation = filefaults::bytesOf(csv);
    EXPECT_TRUE(simulation.contains("\r\nSimulation ID:,\"'=1+2\"\r\n"));
    EXPECT_TRUE(simulation.contains("\r\nAddition Comments/Description:,\"'-note\"\r\n"));
    EXPECT_TRUE(simulation.contains("\r\nCHEMICAL NAME::,\"'@SUM(1)\"\r\n"));
    EXPECT_TRUE(simulation.contains("\r\nBubble Volat'n,-, "));

    // The uncertainty files hold numbers and the program's own names: a negative correlation
    // stays a number.
    const QString sensitivity = path("sensitivity.csv");
    const CliRun u = run(args({"uncertainty", "--chemical", "Toluene", "--plant", "Original System",
                               "--inflow", "1", "--samples", "200", "--out"})
                         << path("summary.csv") << QStringLiteral("--sensitivity") << sensitivity);
    ASSERT_EQ(u.code, 0) << u.err.toStdString();
    const QByteArray correlations = filefaults::bytesOf(sensitivity);
    EXPECT_TRUE(correlations.contains(",-0.")) << correlations.toStdString();
    EXPECT_FALSE(correlations.contains(",\"'")) << correlations.toStdString();
}

// A chemical given by partition coefficients in a plant of an aeration tank and its clarifier:
// the clarifier is a settling tank, the Z values are unitless and the aquivalence is in mol/m3.
TEST_F(FendraCli, TypeTwoChemicalAfterAerationWritesAquivalenceInMolesPerCubicMetre)
{
    const QString csv = path("las.csv");
    const CliRun o = run(args({"run", "--chemical", "Linear alkylbenzene sulfonate (C12)",
                               "--plant", "Extended Aeration Plant", "--inflow", "1"})
                         << QStringLiteral("--csv") << csv);
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    // Line breaks on both sides of the pattern make it match a heading of exactly two tanks, so a
    // third column printed for a plant with two tanks would fail the test.
    EXPECT_TRUE(o.out.contains(QRegularExpression(QStringLiteral("\n +Aeration +Settling\n"))))
        << o.out.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept undecoded: the plain ASCII rows are compared directly, and the row with
    // the cubed sign is decoded as Latin-1, which agrees with Windows-1252 for byte 179.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("\r\n,Tank 1,Tank 2\r\n,Aeration,Settling\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n,,,,,Z values, unitless\r\n"));
    // The file is in Windows-1252, where the cubed sign is the byte 179.
    EXPECT_TRUE(QString::fromLatin1(bytes).contains(
        QRegularExpression(QStringLiteral("\r\nAquivalence(, [^,\r]+ ){2},mol/m\u00B3\r\n"))));
}

// The program itself, which loads its drawing module for --pdf; a choice of pages that is wrong is
// refused before anything is drawn.
TEST_F(FendraCli, RunWritesTheReportAsPdfWithTheChosenPages)
{
    // A null entry leaves --pages out, which must give everything: 4 + 2 + 1 = 7 pages. The last
    // case names two groups, 2 + 4 = 6, in an order different from that of the comment beside the
    // counts.
    const struct {
        const char* pages;
        int count; // four table pages, two diagram pages, one chart page
    } cases[] = {{nullptr, 7}, {"tables", 4}, {"charts", 1}, {"diagrams,tables", 6}};
    for (const auto& c : cases) {
        const QString pdf = path("report.pdf");
        // The report of the previous round is removed first, so that the page count below can only
        // come from the file this round writes.
        QFile::remove(pdf);
        QStringList arguments = QStringList(Example) << QStringLiteral("--pdf") << pdf;
        if (c.pages)
            arguments << QStringLiteral("--pages") << QString::fromLatin1(c.pages);
        const CliRun o = runProgram(arguments);
        ASSERT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("Report written: ") + pdf));
        QProcess info;
        // The page count comes from the pdfinfo tool, which must be installed where the tests run;
        // if it cannot be started, the wait returns false and the test stops at the next line.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), c.count) << (c.pages ? c.pages : "all");
    }

    const CliRun wrong =
        run(QStringList(Example) << QStringLiteral("--pdf") << path("x.pdf")
                                 << QStringLiteral("--pages") << QStringLiteral("tables,maps"));
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("maps")));
    // The folder in this path does not exist. The command line itself is in order, so the failure
    // has the code for an output that cannot be written, 6, and not the 2 of a mistake in the
    // options.
    const CliRun unwritable =
        runProgram(QStringList(Example) << QStringLiteral("--pdf") << path("no folder/report.pdf"));
    EXPECT_EQ(unwritable.code, 6);
    EXPECT_FALSE(unwritable.err.isEmpty());
}

// The program itself, for a command line that is wrong: the usage on standard error only.
TEST_F(FendraCli, CommandLineMistakesPrintTheUsage)
{
    // The cases are, in order: nothing at all, an unknown command, a missing and an unknown kind
    // of list, an unknown option, a missing --inflow, a missing --plant, a stray word, an option
    // without its value, and two options given twice. The repeated --inflow mixes the two
    // spellings, with a space and with an equals sign, which must count as the same option.
    const QStringList cases[] = {
        {},
        args({"frobnicate"}),
        args({"list"}),
        args({"list", "foods"}),
        args({"list", "chemicals", "--colour", "red"}),
        args({"run", "--chemical", "Toluene", "--plant", "Original System"}),
        args({"run", "--chemical", "Toluene", "--inflow", "1"}),
        args({"run", "extra", "--chemical", "Toluene", "--plant", "Original System", "--inflow",
              "1"}),
        args({"run", "--chemical", "Toluene", "--plant", "Original System", "--inflow"}),
        args({"run", "--chemical", "Toluene", "--plant", "Original System", "--inflow", "1",
              "--inflow=2"}),
        args({"list", "plants", "--db", "a.mdb", "--db", "b.mdb"}),
    };
    for (const QStringList& c : cases) {
        // No --db is added, as it would change the cases: the empty line would no longer be empty,
        // and the case that ends in --inflow would have another word after it.
        const CliRun o = runProgram(c, false);
        EXPECT_EQ(o.code, 2) << c.join(u' ').toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Usage:"))) << c.join(u' ').toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
}

TEST_F(FendraCli, InflowIsCheckedLikeTheEntryField)
{
    // The two large values fail at different limits: 1e39 fits a double but is above the largest
    // float, about 3.4e38, while 1e400 is beyond a double as well. Both must get the same message.
    // The value 1,5 is refused, not read as 1.5 or cut to 1.
    const struct {
        const char* inflow;
        const char* message;
    } cases[] = {
        {"", "is empty"},
        {"abc", "\"abc\" is not a number"},
        {"1,5", "\"1,5\" is not a number"},
        {"-1", "\"-1\" must not be negative"},
        {"0", "\"0\" must be above zero"},
        {"1e39", "\"1e39\" is outside"},
        {"1e400", "\"1e400\" is outside"},
    };
    for (const auto& c : cases) {
        const CliRun o = run(args(
            {"run", "--chemical", "Toluene", "--plant", "Original System", "--inflow", c.inflow}));
        EXPECT_EQ(o.code, 2) << c.inflow;
        EXPECT_TRUE(o.err.contains(QString::fromLatin1(c.message))) << o.err.toStdString();
    }
    // Blanks around the number are accepted, and so is the spelling with an equals sign: this
    // value is read as 0.25.
    EXPECT_EQ(run(args({"run", "--chemical", "Toluene", "--plant", "Original System",
                        "--inflow=  2.5e-1 "}))
                  .code,
              0);
}

// The program itself, for a name that is not stored.
TEST_F(FendraCli, NamesNotStoredListTheNamesThatContainTheText)
{
    // The name itself must match in full, but the search for suggestions ignores case and looks
    // inside names, so TOLU is refused and still leads to Toluene.
    const CliRun chem = runProgram(
        args({"run", "--chemical", "TOLU", "--plant", "Original System", "--inflow", "1"}));
    EXPECT_EQ(chem.code, 3);
    EXPECT_TRUE(chem.err.contains(QStringLiteral("No chemical named \"TOLU\" is stored")));
    EXPECT_TRUE(chem.err.contains(QStringLiteral("\n  Toluene\n"))) << chem.err.toStdString();

    // Here the text differs from the stored name in case alone and is refused all the same: the
    // program suggests the stored spelling and does not pick it by itself.
    const CliRun plant = runProgram(
        args({"run", "--chemical", "Toluene", "--plant", "original system", "--inflow", "1"}));
    EXPECT_EQ(plant.code, 3);
    EXPECT_TRUE(plant.err.contains(QStringLiteral("\n  Original System\n")))
        << plant.err.toStdString();

    const CliRun none = runProgram(
        args({"run", "--chemical", "Unobtainium", "--plant", "Original System", "--inflow", "1"}));
    EXPECT_EQ(none.code, 3);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No stored chemical name contains")));
}

// The program itself, for a database that cannot be read.
TEST_F(FendraCli, MissingOrDamagedDatabaseIsReportedNotCreated)
{
    const QString missing = path("none.mdb");
    // SQLite creates a missing file on opening unless it is told not to, so a mistyped path could
    // leave an empty database behind. The check after the two runs makes sure that neither a
    // listing nor a computation does this.
    CliRun o = runProgram(args({"list", "plants", "--db"}) << missing, false);
    EXPECT_EQ(o.code, 4);
    EXPECT_TRUE(o.err.contains(missing + QStringLiteral(" does not exist")));
    o = runProgram(QStringList(Example) << QStringLiteral("--db") << missing, false);
    EXPECT_EQ(o.code, 4);
    EXPECT_FALSE(QFile::exists(missing));

    const QString damaged = path("damaged.mdb");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read, but 4096 letters x do not begin with the header of an
    // SQLite database. It gets the same exit code as a missing file.
    file.write(QByteArray(4096, 'x'));
    file.close();
    o = runProgram(args({"list", "chemicals", "--db"}) << damaged, false);
    EXPECT_EQ(o.code, 4);
    EXPECT_FALSE(o.err.isEmpty());
}

TEST_F(FendraCli, ReadingLeavesTheDatabaseAsItWas)
{
    // A file without the look-up indexes, as another program may make it: reading adds none.
    {
        dbtest::RawConnection raw(m_db);
        for (const char* index :
             {"Chemicals by name", "Chemicals by folded name", "Chemicals by unique name",
              "Systems by name", "Systems by folded name", "Systems by unique name"})
            raw.exec(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(index)));
    }
    // The state to compare with is taken after the indexes are dropped and the raw connection has
    // ended; taken earlier, it would differ because of the test's own change.
    const QByteArray before = filefaults::bytesOf(m_db);
    const QDateTime modified = QFileInfo(m_db).lastModified();
    // The exit codes do not matter here, as the test is about the file: -1 is the value a CliRun
    // starts with, so the check only shows that each command ran and set a code. The last line
    // asks for a chemical by the name None, to take the path of a failed look-up too.
    for (const QStringList& c :
         {args({"list", "chemicals"}), args({"list", "plants"}), Example,
          args({"run", "--chemical", "None", "--plant", "Original System", "--inflow", "1"})})
        EXPECT_NE(run(c).code, -1);
    EXPECT_EQ(filefaults::bytesOf(m_db), before);
    EXPECT_EQ(QFileInfo(m_db).lastModified(), modified);
    // Hidden files are listed as well, so a journal or a temporary file left beside the database
    // would be found.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("dbFendra.mdb")});
}

TEST_F(FendraCli, ADamagedPageIsReportedNeverAShortList)
{
    // Enough chemicals for the table to fill many pages; then one leaf page in the middle of
    // the table is overwritten.
    qint64 page = 0, pageSize = 0;
    {
        dbtest::RawConnection raw(m_db);
        // One transaction holds the 400 inserts; without it SQLite would commit each of them to
        // the disk by itself.
        raw.exec(QStringLiteral("BEGIN"));
        // Each name is 71 to 73 characters long (Chemical 399, a space and 60 letters x make 73),
        // so the names alone fill about 29,000 bytes.
        for (int i = 0; i < 400; ++i)
            raw.exec(QStringLiteral("INSERT INTO \"Chemicals\" (\"Name\", \"Type\") VALUES "
                                    "('Chemical %1 %2', 1)")
                         .arg(i)
                         .arg(QString(60, QLatin1Char('x'))));
        raw.exec(QStringLiteral("COMMIT"));
        // dbstat is a table that SQLite itself provides, if it was built with it, and gives the
        // number and kind of every page. Asking for the leaf pages by name makes sure that the
        // damage hits rows of this table and not an index or an inner page.
        const QVariantList leaves =
            raw.column(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Chemicals' AND "
                                      "pagetype = 'leaf' ORDER BY pageno"));
        // With five or more leaves the middle one is neither the first nor the last, so a read
        // finds good rows before it meets the damage. With five, index 2 is taken.
        ASSERT_GT(leaves.size(), 4);
        page = leaves[leaves.size() / 2].toLongLong();
        pageSize = raw.column(QStringLiteral("PRAGMA page_size")).value(0).toLongLong();
    }
    QFile file(m_db);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite numbers its pages from 1, so page n begins at (n - 1) times the page size: with pages
    // of 4096 bytes, page 3 begins at byte 8192.
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    // The first byte of a table or index page gives its kind, and 0x55 is none of the values
    // SQLite knows, so the page is recognised as malformed when it is read.
    file.write(QByteArray(pageSize, '\x55'));
    file.close();

    // The name in the second line lacks the 60 letters x and so is not stored. Without the damage
    // the answer would be code 3 with suggestions; with it, the program must say 4, because a
    // table it could not read to the end does not show that a name is missing.
    for (const QStringList& c :
         {args({"list", "chemicals"}), args({"run", "--chemical", "Chemical 399", "--plant",
                                             "Original System", "--inflow", "1"})}) {
        const CliRun o = run(c);
        EXPECT_EQ(o.code, 4) << c.join(u' ').toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("malformed"))) << o.err.toStdString();
        // Rows read before the damaged page must not be printed, or a script would take a short
        // list for the whole one.
        EXPECT_TRUE(o.out.isEmpty()) << o.out.left(200).toStdString();
    }
}

// The first page of the chemical table overwritten in its cells' offsets: read without a check
// of each cell, the rows come back as empty values. Every command and the table read report the
// damage, and import leaves the file's bytes as they were.
TEST_F(FendraCli, ADamagedFirstTablePageIsReportedByEveryCommandAndNeverWritten)
{
    const QString csv = path("chemicals.csv");
    ASSERT_EQ(run(args({"export", "chemicals", "--out"}) << csv).code, 0);
    // The file holds one chemical under a name that is not stored (the first row is Toluene).
    const QList<QByteArray> lines = filefaults::bytesOf(csv).split('\n');
    ASSERT_GT(lines.size(), 2);
    ASSERT_TRUE(lines[1].startsWith("Toluene,"));
    const QByteArray oneRow =
        lines[0] + '\n' + "Imported chemical" + lines[1].mid(lines[1].indexOf(',')) + '\n';
    QFile importFile(csv);
    ASSERT_TRUE(importFile.open(QIODevice::WriteOnly));
    importFile.write(oneRow);
    importFile.close();

    QFile file(m_db);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4096 + 8));
    file.write(QByteArray(300, '\0'));
    file.close();
    const QByteArray damaged = filefaults::bytesOf(m_db);

    const QString out = path("out.csv");
    for (const QStringList& c :
         {args({"list", "chemicals"}), args({"export", "chemicals", "--out"}) << out,
          args({"import", "chemicals"}) << csv}) {
        const CliRun o = run(c);
        EXPECT_EQ(o.code, 4) << c.join(u' ').toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("is damaged"))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << o.out.left(200).toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(filefaults::bytesOf(m_db), damaged);

    ModelDatabase db;
    ASSERT_TRUE(db.open(m_db).ok());
    const QResult<QStringList> names = modDBChemOps::ChemicalNames(db);
    EXPECT_FALSE(names.ok());
    EXPECT_TRUE(names.message().contains(QStringLiteral("is damaged")));
    EXPECT_TRUE(names.value().isEmpty());
    const QResult<> write =
        db.change(QStringLiteral("DELETE FROM \"Systems\" WHERE 0"), [](QSqlQuery&) {});
    EXPECT_FALSE(write.ok());
    EXPECT_TRUE(write.message().contains(QStringLiteral("is damaged")))
        << write.message().toStdString();
    EXPECT_EQ(filefaults::bytesOf(m_db), damaged);
}

// A row without a name is never one the program stored: it is reported as damage, not listed or
// exported as a blank line.
TEST_F(FendraCli, ARowWithoutANameIsDamage)
{
    for (const char* name : {"NULL", "''", "'   '"}) {
        SCOPED_TRACE(name);
        {
            dbtest::RawConnection raw(m_db);
            // The row of the previous round is removed first, so that each round has just one row
            // without a name and the reported damage belongs to the case being tested. SQLite's
            // trim removes blanks, so the name of three blanks is caught by the same condition.
            raw.exec(QStringLiteral("DELETE FROM \"Systems\" WHERE \"Name\" IS NULL OR "
                                    "trim(\"Name\") = ''"));
            // The value is put into the statement as SQL text, which is why the cases carry their
            // own quotes: NULL has none, while the other two are an empty string and three blanks.
            raw.exec(QStringLiteral("INSERT INTO \"Systems\" (\"Name\") VALUES (%1)")
                         .arg(QLatin1String(name)));
        }
        for (const QStringList& c :
             {args({"list", "plants"}), args({"export", "plants", "--out"}) << path("out.csv")}) {
            const CliRun o = run(c);
            EXPECT_EQ(o.code, 4) << c.join(u' ').toStdString();
            EXPECT_TRUE(o.err.contains(QStringLiteral("is damaged: a row of the table "
                                                      "\"Systems\" has no name")))
                << o.err.toStdString();
            EXPECT_TRUE(o.out.isEmpty());
        }
    }
}

// The program itself, against the lock that this test process holds; a database that is not a
// file is refused in any process.
TEST_F(FendraCli, ABusyDatabaseIsNotADamagedOne)
{
    dbtest::RawConnection raw(m_db);
    raw.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // The program gives up after a short wait rather than the standard one.
    qputenv("FENDRA_BUSY_WAIT", "100");
    const CliRun o = runProgram(args({"list", "plants"}));
    qunsetenv("FENDRA_BUSY_WAIT");
    EXPECT_EQ(o.code, 7);
    EXPECT_TRUE(o.err.contains(QStringLiteral("is in use by another program; try again.")))
        << o.err.toStdString();
    raw.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(runProgram(args({"list", "plants"})).code, 0);

    // What is not a file is named as what it is.
    const QString folder = path("folder.mdb");
    const QString fifo = path("fifo.mdb");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const auto& [db, says] :
         {std::pair{folder, "it is a folder."}, std::pair{fifo, "it is a FIFO (named pipe)."}}) {
        const CliRun wrong = run(args({"list", "plants", "--db"}) << db, false);
        EXPECT_EQ(wrong.code, 4);
        EXPECT_TRUE(wrong.err.contains(QString::fromLatin1(says))) << wrong.err.toStdString();
    }
}

// The program itself, for a computation that cannot finish.
TEST_F(FendraCli, ComputationThatCannotFinishGivesTheReason)
{
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        PlantRecord plant =
            modDBTreatOps::LoadSystem(db, QStringLiteral("Original System")).value();
        plant.Name = "No gas transfer";
        plant.MTCGas = 0;
        ASSERT_TRUE(modDBTreatOps::AddSystem(db, plant).ok());
    }
    const QString csv = path("never.csv");
    const CliRun o = runProgram(args({"run", "--chemical", "Toluene", "--plant", "No gas transfer",
                                      "--inflow", "1", "--csv"})
                                << csv);
    EXPECT_EQ(o.code, 5);
    EXPECT_TRUE(o.err.startsWith(QStringLiteral("fendra-cli: The computation could not finish: ")))
        << o.err.toStdString();
    EXPECT_FALSE(QFile::exists(csv));
}

TEST_F(FendraCli, StoredValuesThatBreakTheEntryRulesAreNamedNotComputed)
{
    // The numbers above 32 bits are chosen to look valid if they were cut: 4294967298 is 2^32 + 2
    // and would become 2 tanks, and 4294967297 would become type 1. In the same way 2.7 would
    // become 2. The columns count tanks from 0 and the messages from 1, so Tank 0 in a column name
    // is Tank 1 for the user.
    const struct {
        const char* table;
        const char* column;
        const char* value;
        const char* says;
    } cases[] = {
        {"Chemicals", "MolarMass", "-128", "The molar mass is -128 g/mol"},
        {"Chemicals", "ReadyTestValue", "150", "The Ready Test result is 150 %"},
        {"Chemicals", "DataTemperature_C", "-300", "The data temperature is -300"},
        {"Systems", "Remove Flow (Tank 0)", "-0.3", "Tank 1: the removed fraction is -0.3"},
        {"Systems", "Biosolids Fraction (Tank 1)", "-0.5", "Tank 2: the biomass fraction"},
        {"Systems", "Number of Tanks", "4", "The number of tanks is 4; it must be 1, 2 or 3."},
        // Whole numbers and yes/no values are read as what they are, never cut to fit.
        {"Systems", "Number of Tanks", "4294967298",
         "The number of tanks (\"Number of Tanks\") is stored as 4294967298; it is far outside"},
        {"Chemicals", "Type", "4294967297",
         "The chemical type (\"Type\") is stored as 4294967297; it is far outside"},
        {"Systems", "Type (Tank 1)", "2.7",
         "Tank 2: the tank type (\"Type (Tank 1)\") is stored as 2.7; it must be a whole number."},
        {"Chemicals", "UseReadyTest", "2",
         "The Ready Test choice (\"UseReadyTest\") is stored as 2; it must be 0 (no) or 1 (yes)."},
        {"Systems", "useRecycle (Tank 0)", "7",
         "Tank 1: the recycle choice (\"useRecycle (Tank 0)\") is stored as 7; it must be 0 (no) "
         "or 1 (yes)."},
        {"Systems", "Type (Tank 0)", "'two'",
         "Tank 1: the tank type (\"Type (Tank 0)\") is stored as \"two\"; it must be a whole "
         "number."},
    };
    for (const auto& c : cases) {
        const QString db = path("stored.mdb");
        // QFile::copy does not overwrite an existing file, so the copy of the previous round has
        // to go first. Starting again from m_db leaves exactly one changed value in each case, and
        // the message must be about that one.
        QFile::remove(db);
        ASSERT_TRUE(QFile::copy(m_db, db));
        {
            dbtest::RawConnection raw(db);
            // Column names such as Type (Tank 1) contain blanks and parentheses and need the
            // double quotes. The value goes in as SQL text, so 'two' with its own quotes is stored
            // as text and the others as numbers.
            raw.exec(
                QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3")
                    .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.value)));
        }
        const CliRun o = run(QStringList(Example) << QStringLiteral("--db") << db
                                                  << QStringLiteral("--csv") << path("never.csv"),
                             false);
        EXPECT_EQ(o.code, 5) << c.column;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.says))) << o.err.toStdString();
        // The code is 5, as for a computation that breaks off, but the wording differs: this
        // message says that the stored values were refused, where the other one says that the
        // computation could not finish.
        EXPECT_TRUE(o.err.contains(QStringLiteral(" cannot be computed: "))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("never.csv")));
    }
}

TEST_F(FendraCli, FileThatCannotBeWrittenGivesTheReason)
{
    const QString csv = path("no folder/out.csv");
    const CliRun o = run(QStringList(Example) << QStringLiteral("--csv") << csv);
    EXPECT_EQ(o.code, 6);
    EXPECT_TRUE(o.err.contains(csv)) << o.err.toStdString();
    // The computation is complete by the time the file fails, so its results are still printed,
    // and the exit code 6 tells that the file is missing.
    EXPECT_TRUE(o.out.contains(QStringLiteral("Overall mass balance")));
    EXPECT_FALSE(QFile::exists(csv));
}

// Every output that cannot be written is named with the sentence that says so, and exits 6.
TEST_F(FendraCli, EveryFailedWriteNamesItsFile)
{
    const QString missing = path("no folder/out");
    const QStringList uncertainty = args({"uncertainty", "--chemical", "Toluene", "--plant",
                                          "Original System", "--inflow", "1", "--samples", "20"});
    const struct {
        QStringList line;
        const char* what;
    } cases[] = {
        {QStringList(Example) << QStringLiteral("--csv") << missing, "simulation file"},
        {QStringList(Example) << QStringLiteral("--save") << missing, "simulation document"},
        {args({"export", "chemicals", "--out"}) << missing, "exported table"},
        {args({"batch", "--inflow", "1", "--out"}) << missing, "batch file"},
        {QStringList(uncertainty) << QStringLiteral("--out") << missing, "summary file"},
        {QStringList(uncertainty) << QStringLiteral("--out") << path("summary.csv")
                                  << QStringLiteral("--samples-out") << missing,
         "samples file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun o = run(c.line);
        EXPECT_EQ(o.code, 6);
        EXPECT_TRUE(o.err.contains(
            QStringLiteral("The %1 %2 could not be written: ").arg(QLatin1String(c.what), missing)))
            << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(missing));
    }
}

// The program itself, on a disk that takes no more than 2048 bytes in a file, and with its drawing
// module for --pdf.
TEST_F(FendraCli, AFullDiskLeavesTheOldFilesAsTheyWere)
{
    const QString csv = path("run.csv");
    const QString pdf = path("run.pdf");
    ASSERT_TRUE(filefaults::writeBytes(csv, "old simulation file"));
    ASSERT_TRUE(filefaults::writeBytes(pdf, "old report"));
    for (const char* option : {"--csv", "--pdf"}) {
        // The third character tells the two options apart: c for --csv, p for --pdf. The limit of
        // 2048 bytes applies to each file the program writes, and both outputs are larger than
        // that.
        const CliRun o = runProgram(QStringList(Example) << QString::fromLatin1(option)
                                                         << (option[2] == 'c' ? csv : pdf),
                                    true, 2048);
        EXPECT_EQ(o.code, 6) << option;
        // This text belongs to the error that a write returns at the size limit. The system also
        // sends a signal, which by default ends the process, so the message can appear only if the
        // program keeps that signal from stopping it.
        EXPECT_TRUE(o.err.contains(QStringLiteral("could not be written: File too large.")))
            << o.err.toStdString();
        EXPECT_FALSE(o.out.contains(QStringLiteral("written:"))) << o.out.toStdString();
    }
    EXPECT_EQ(filefaults::bytesOf(csv), QByteArrayLiteral("old simulation file"));
    EXPECT_EQ(filefaults::bytesOf(pdf), QByteArrayLiteral("old report"));
    // Besides the old contents, the list of files is compared, hidden ones included, so that a
    // partly written temporary file left in the folder is noticed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("dbFendra.mdb"), QStringLiteral("run.csv"),
                           QStringLiteral("run.pdf")}));
}

TEST_F(FendraCli, OutputsThatWouldDestroySomethingAreRefusedBeforeAnyWrite)
{
    const QByteArray database = filefaults::bytesOf(m_db);
    const QString folder = path("folder.csv");
    const QString fifo = path("fifo.csv");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The third case names one path for two outputs; neither file exists yet, so the clash has to
    // be found from the paths. In the last two cases a write would meet a folder, or a FIFO with
    // nothing reading from it.
    const struct {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--csv", m_db}, "is the open model database"},
        {{"--pdf", m_db}, "is the open model database"},
        {{"--csv", path("same"), "--pdf", path("same")}, "is the same file as the simulation file"},
        {{"--csv", folder}, "is a folder, not a file"},
        {{"--csv", fifo}, "is a FIFO (named pipe), not a file"},
    };
    for (const auto& c : cases) {
        const CliRun o = run(QStringList(Example) << c.options);
        EXPECT_EQ(o.code, 2) << c.says;
        EXPECT_TRUE(o.err.contains(QString::fromLatin1(c.says))) << o.err.toStdString();
        // The empty output shows that these refusals come before the results are printed, in
        // contrast to a file that cannot be written, where the summary appears and the code is 6.
        EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
    }
    EXPECT_EQ(filefaults::bytesOf(m_db), database);
    EXPECT_FALSE(QFile::exists(path("same")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(fifo).size(), 0);
}

// The import file and the spreads file are read only when they are regular files, the spreads
// file of at most 256 MB: a device, a FIFO or a folder is named as what it is, a larger spreads
// file is refused unread (an import file is read a piece at a time, whatever its size), and an
// input is never also an output.
TEST_F(FendraCli, InputFilesMustBeRegularFilesOfAtMost256MB)
{
    const QString fifo = path("fifo.csv");
    const QString folder = path("folder.csv");
    const QString large = path("large.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(256) * 1024 * 1024 + 1)); // sparse: no disk is used
    }
    const QByteArray database = filefaults::bytesOf(m_db);
    const struct {
        QString input;
        const char* says;
    } inputs[] = {
        {QStringLiteral("/dev/zero"), "is a device, not a file."},
        {fifo, "is a FIFO (named pipe), not a file."},
        {folder, "is a folder, not a file."},
        {large, "is larger than 256 MB"},
    };
    for (const auto& c : inputs) {
        SCOPED_TRACE(c.input.toStdString());
        QList<QStringList> lines = {
            args({"uncertainty", "--chemical", "Toluene", "--plant", "Original System", "--inflow",
                  "1", "--samples", "10", "--out"})
            << path("summary.csv") << QStringLiteral("--spreads") << c.input};
        if (c.input != large)
            lines << (args({"import", "chemicals"}) << c.input);
        for (const QStringList& line : lines) {
            const CliRun o = run(line);
            EXPECT_EQ(o.code, 2) << o.err.toStdString();
            EXPECT_TRUE(o.err.contains(QString::fromLatin1(c.says))) << o.err.toStdString();
        }
    }
    EXPECT_EQ(filefaults::bytesOf(m_db), database);
    EXPECT_FALSE(QFile::exists(path("summary.csv")));

    const QString spreads = path("spreads.csv");
    QFile file(spreads);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("field,distribution,p1,p2\nlogKow,fixed,,\n");
    file.close();
    for (const char* output : {"--out", "--sensitivity", "--samples-out"}) {
        QStringList line =
            args({"uncertainty", "--chemical", "Toluene", "--plant", "Original System", "--inflow",
                  "1", "--samples", "10", "--spreads"})
            << spreads;
        if (QByteArray(output) != "--out")
            line << QStringLiteral("--out") << path("summary.csv");
        line << QString::fromLatin1(output) << spreads;
        const CliRun o = run(line);
        EXPECT_EQ(o.code, 2) << output;
        EXPECT_TRUE(o.err.contains(QStringLiteral("is the spreads file that the run reads")))
            << o.err.toStdString();
    }
    EXPECT_EQ(filefaults::bytesOf(spreads),
              QByteArray("field,distribution,p1,p2\nlogKow,fixed,,\n"));
}

TEST_F(FendraCli, HelpDescribesCommandsOptionsAndExitCodes)
{
    for (const QStringList& c : {args({"--help"}), args({"run", "--help"})}) {
        // No database is given, as the help must be available without one. The general help and
        // the help of a single command are held to the same list of words.
        const CliRun o = run(c, false);
        EXPECT_EQ(o.code, 0);
        for (const char* text : {"list chemicals", "list plants", "--chemical", "--plant",
                                 "--inflow", "--id", "--comments", "--csv", "--db", "Exit codes"})
            EXPECT_TRUE(o.out.contains(QString::fromLatin1(text))) << text;
    }
}

namespace {

QStringList readLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A line break at the end of the file gives one empty part after the split, which is dropped:
    // a, b and a final line break make two lines, not three. Empty lines elsewhere are kept. A
    // file that cannot be opened gives no lines at all, so a check of the line count fails.
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray readAll(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened gives the same empty array as an empty file, so two missing
    // files would compare as equal. The tests that compare files this way therefore check exit
    // codes and line counts as well.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(FendraCli, BatchRowsMatchSingleRunsAndAFailingPairKeepsItsRow)
{
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        PlantRecord plant =
            modDBTreatOps::LoadSystem(db, QStringLiteral("Original System")).value();
        plant.Name = "No gas transfer";
        plant.MTCGas = 0;
        ASSERT_TRUE(modDBTreatOps::AddSystem(db, plant).ok());
    }
    const QStringList chemicals =
        run(args({"list", "chemicals"})).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(chemicals.size(), 2);
    const QString one = path("one.csv"), four = path("four.csv");
    // The chemicals asked for in the opposite order: rows still follow the table.
    const QStringList common = args({"batch", "--inflow", "1", "--plant", "No gas transfer",
                                     "--plant", "Original System", "--chemical"})
                               << chemicals[1] << QStringLiteral("--chemical") << chemicals[0];
    const CliRun a = run(QStringList(common) << QStringLiteral("--threads") << QStringLiteral("1")
                                             << QStringLiteral("--out") << one);
    const CliRun b = run(QStringList(common)
                         << QStringLiteral("--threads=4") << QStringLiteral("--out") << four);
    ASSERT_EQ(a.code, 0) << a.err.toStdString();
    EXPECT_EQ(b.code, 0);
    EXPECT_EQ(readAll(one), readAll(four));
    EXPECT_TRUE(a.out.contains(QStringLiteral("4 pairs, 2 failed, "))) << a.out.toStdString();

    const QStringList lines = readLines(one);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("chemical,plant,status,biodegradation_pct,"
                                       "volatilization_pct,sludge_removal_pct,effluent_pct,"
                                       "total_removed_pct,effluent_g_h,effluent_ug_l,"
                                       "sludge_solids_mg_kg_vss,sludge_mg_kg_vss,"
                                       "receiving_ug_l,inflow_g_m3,dilution,warnings"));
    for (int c = 0; c < 2; ++c) {
        const QStringList ok = lines[1 + 2 * c].split(u',');
        ASSERT_EQ(ok.size(), 16);
        EXPECT_EQ(ok[15], QString()); // the reference plant passes the plausibility checks
        EXPECT_EQ(ok[0], chemicals[c]);
        EXPECT_EQ(ok[1], QStringLiteral("Original System"));
        EXPECT_EQ(ok[2], QStringLiteral("ok"));
        // The single run prints the same totals in display form.
        const CliRun single =
            run(args({"run", "--plant", "Original System", "--inflow", "1", "--chemical"})
                << chemicals[c]);
        const QRegularExpression removed(QStringLiteral("Total removed +\\S+ +\\S+ +(\\S+)"));
        const QRegularExpressionMatch m = removed.match(single.out);
        ASSERT_TRUE(m.hasMatch()) << single.out.toStdString();
        const double shown = m.captured(1).toDouble(), written = ok[7].toDouble();
        EXPECT_NEAR(written, shown, std::abs(shown) * 0.006 + 1e-6);
        EXPECT_NEAR(ok[6].toDouble() + written, 100, 1e-3); // effluent + removed

        const QString failed = lines[2 + 2 * c];
        EXPECT_TRUE(failed.startsWith(
            chemicals[c] + QStringLiteral(",No gas transfer,\"Cannot compute the overall")))
            << failed.toStdString();
        // Quoted, as it holds a comma; the results and figures empty, the inflow and dilution not.
        EXPECT_TRUE(failed.endsWith(QStringLiteral(".\",,,,,,,,,,,1,10,"))) << failed.toStdString();
    }
}

// A stored value that breaks the entry rules fails the pairs of its row with the field, its value
// and the rule (the Screening window's test expects the same sentences).
TEST_F(FendraCli, BatchRefusesStoredValuesByTheirField)
{
    {
        dbtest::RawConnection raw(m_db);
        raw.exec(
            QStringLiteral("UPDATE \"Chemicals\" SET \"logKow\" = 20 WHERE \"Name\" = 'Toluene'"));
        raw.exec(QStringLiteral("UPDATE \"Chemicals\" SET \"HalfLife_h(Aeration)\" = -10 "
                                "WHERE \"Name\" = 'Benzene'"));
    }
    const QString out = path("refused.csv");
    const CliRun o = run(args({"batch", "--inflow", "1", "--chemical", "Toluene", "--chemical",
                               "Benzene", "--plant", "Original System", "--out"})
                         << out);
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QStringList lines = readLines(out);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(
        QStringLiteral("Toluene,Original System,The log Kow is 20; it must be from -3 to 12.,,")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(
        "Benzene,Original System,The Aeration half-life is -10 h; it must be above zero.,,")))
        << lines[2].toStdString();
}

// The assessment figures of run's summary and of the batch file, at the dilution asked: the
// receiving water's concentration is the effluent's over the dilution, in both.
TEST_F(FendraCli, RunAndBatchGiveTheAssessmentFiguresAtTheDilutionAsked)
{
    const QRegularExpression effluent(
        QStringLiteral("\n  Effluent concentration +(\\S+) \u00B5g/L  \\((\\S+) g/m\u00B3\\)\n"));
    const QRegularExpression receiving(
        QStringLiteral("\n  Receiving water, dilution (\\S+) +(\\S+) \u00B5g/L\n"));
    const CliRun standard = run(Example);
    ASSERT_EQ(standard.code, 0) << standard.err.toStdString();
    EXPECT_EQ(receiving.match(standard.out).captured(1), QStringLiteral("10"));

    const CliRun o =
        run(QStringList(Example) << QStringLiteral("--dilution") << QStringLiteral("4"));
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    const QRegularExpressionMatch e = effluent.match(o.out), r = receiving.match(o.out);
    ASSERT_TRUE(e.hasMatch() && r.hasMatch()) << o.out.toStdString();
    // Toluene in "Original System" by hand: of the 89.5 mg/kg VSS wasted with the sludge and
    // its liquor, 58.0 are sorbed to the solids; the values stand in one column.
    const QRegularExpression sludge(QStringLiteral(
        "\n  Concentration on the sludge solids {21}58.0 mg/kg VSS\n"
        "  Concentration in the wasted sludge, solids and liquor  89.5 mg/kg VSS\n"));
    EXPECT_TRUE(sludge.match(o.out).hasMatch()) << o.out.toStdString();
    const double ugL = e.captured(1).toDouble();
    EXPECT_NEAR(e.captured(2).toDouble() * 1000, ugL, ugL * 0.006);
    EXPECT_EQ(r.captured(1), QStringLiteral("4"));
    EXPECT_NEAR(r.captured(2).toDouble(), ugL / 4, ugL / 4 * 0.006);
    // A long dilution keeps a space between the label and the value.
    const CliRun longer =
        run(QStringList(Example) << QStringLiteral("--dilution") << QStringLiteral("12.345678"));
    const QRegularExpressionMatch l = receiving.match(longer.out);
    ASSERT_TRUE(l.hasMatch()) << longer.out.toStdString();
    EXPECT_NEAR(l.captured(1).toDouble(), 12.345678, 1e-5);
    EXPECT_NEAR(l.captured(2).toDouble(), ugL / 12.345678, ugL / 12.345678 * 0.006);

    const QString file = path("diluted.csv");
    const CliRun b = run(args({"batch", "--inflow", "1", "--dilution", "4", "--chemical", "Toluene",
                               "--plant", "Original System", "--out"})
                         << file);
    ASSERT_EQ(b.code, 0) << b.err.toStdString();
    const QStringList row = readLines(file).value(1).split(u',');
    ASSERT_EQ(row.size(), 16);
    EXPECT_NEAR(row[9].toDouble(), ugL, ugL * 0.006);
    // The two sludge figures of the run, on the solids first.
    EXPECT_NEAR(row[10].toDouble(), 58.0, 0.06);
    EXPECT_NEAR(row[11].toDouble(), 89.5, 0.06);
    EXPECT_NEAR(row[12].toDouble(), row[9].toDouble() / 4, row[9].toDouble() * 1e-6);
    EXPECT_EQ(row[13], QStringLiteral("1"));
    EXPECT_EQ(row[14], QStringLiteral("4"));

    // A dilution below 1 or not a number is a command-line mistake for either command.
    for (const char* bad : {"0.5", "0", "x"}) {
        SCOPED_TRACE(bad);
        const CliRun refused =
            run(QStringList(Example) << QStringLiteral("--dilution") << QString::fromLatin1(bad));
        EXPECT_EQ(refused.code, 2);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("--dilution: The dilution factor \"") +
                                         QString::fromLatin1(bad)))
            << refused.err.toStdString();
        EXPECT_EQ(run(args({"batch", "--inflow", "1", "--out"})
                      << path("never.csv") << QStringLiteral("--dilution")
                      << QString::fromLatin1(bad))
                      .code,
                  2);
        EXPECT_FALSE(QFile::exists(path("never.csv")));
    }
}

// The summary names a plant whose conditions the run replaced as differing from its stored entry;
// stored rows run as they are carry no such words.
TEST_F(FendraCli, RunsSummaryNamesAPlantThatDiffersFromItsStoredEntry)
{
    const CliRun stored = run(Example);
    ASSERT_EQ(stored.code, 0) << stored.err.toStdString();
    EXPECT_TRUE(stored.out.contains(QStringLiteral("\nChemical: Toluene (type 1)\n")))
        << stored.out.toStdString();
    EXPECT_FALSE(stored.out.contains(QStringLiteral("stored entry")));
    const CliRun changed =
        run(QStringList(Example) << QStringLiteral("--temperature") << QStringLiteral("10"));
    ASSERT_EQ(changed.code, 0) << changed.err.toStdString();
    const QRegularExpression plant(
        QStringLiteral("\nTreatment plant: Original System \\(\\d tanks?\\), differs from the "
                       "stored entry\n"));
    EXPECT_TRUE(plant.match(changed.out).hasMatch()) << changed.out.toStdString();
}

// --temperature and --ph replace the plant's conditions for one run or a whole batch: toluene
// leaves more with the effluent of colder water, the summary names the conditions, a batch row
// equals the run at the same conditions, and a value outside the plant field's rule is a
// command-line mistake.
TEST_F(FendraCli, TemperatureAndPHOverrideThePlantsForARunOrABatch)
{
    const QRegularExpression effluent(QStringLiteral("\n  Effluent +\\S+ +\\S+ +(\\S+)\n"));
    double last = 101;
    QString atTen;
    for (const char* temperature : {"10", "15", "25"}) {
        SCOPED_TRACE(temperature);
        const CliRun o = run(QStringList(Example) << QStringLiteral("--temperature")
                                                  << QString::fromLatin1(temperature));
        ASSERT_EQ(o.code, 0) << o.err.toStdString();
        EXPECT_TRUE(o.out.contains(QStringLiteral("Water temperature: ") +
                                   QString::fromLatin1(temperature) + QStringLiteral(" \u00B0C")))
            << o.out.toStdString();
        const double pct = effluent.match(o.out).captured(1).toDouble();
        EXPECT_LT(pct, last);
        last = pct;
        if (atTen.isEmpty())
            atTen = effluent.match(o.out).captured(1);
    }
    const QString file = path("winter.csv");
    const CliRun b = run(args({"batch", "--inflow", "1", "--temperature", "10", "--chemical",
                               "Toluene", "--plant", "Original System", "--out"})
                         << file);
    ASSERT_EQ(b.code, 0) << b.err.toStdString();
    const QStringList row = readLines(file).value(1).split(u',');
    ASSERT_GT(row.size(), 6);
    EXPECT_NEAR(row[6].toDouble(), atTen.toDouble(), atTen.toDouble() * 0.006);

    const struct {
        QStringList extra;
        const char* says;
    } mistakes[] = {
        {{"--temperature", "41"},
         "--temperature: the water temperature is 41 \u00B0C; it must be "
         "from 0 to 40 \u00B0C."},
        {{"--ph", "3"}, "--ph: the pH is 3; it must be from 4 to 10."},
        {{"--ph", "seven"}, "--ph: \"seven\" is not a number."},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.says);
        const CliRun o = run(QStringList(Example) << m.extra);
        EXPECT_EQ(o.code, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(m.says))) << o.err.toStdString();
        const CliRun batch =
            run(args({"batch", "--inflow", "1", "--out"}) << path("never.csv") << m.extra);
        EXPECT_EQ(batch.code, 2);
        EXPECT_FALSE(QFile::exists(path("never.csv")));
    }
    const CliRun withOpen = run(args({"run", "--open", "a.fendra", "--ph", "7"}), false);
    EXPECT_EQ(withOpen.code, 2);
    EXPECT_TRUE(withOpen.err.contains(QStringLiteral("--ph does not go with --open")))
        << withOpen.err.toStdString();
}

// Under the default spreads the solids each tank's balance determines are worked out from the
// drawn values: the shipped plants' drawn plants stay balanced, and what still fails a check (an
// aeration rate or a sludge age outside the usual range) is a small share. Spreads lines that
// draw the sludge concentrations of "Original System" on their own unbalance most of them again.
// Keeping only plausible plants leaves those out of the statistics and says how many.
TEST_F(FendraCli, DrawnShippedPlantsStayBalancedAndImplausibleOnesMayBeLeftOut)
{
    const QRegularExpression line(QStringLiteral(
        "\n(\\d+) of the 100000 finished samples \\((\\S+) %\\) draw a plant that fails a "
        "plausibility check(; keep only plausible plants: (\\d+) kept, (\\d+) left out)?\n"));
    const auto share = [&](const char* plant, const QStringList& more) {
        const CliRun o = run(args({"uncertainty", "--chemical", "Toluene", "--plant", plant,
                                   "--inflow", "1", "--samples", "100000", "--out"})
                             << path("share.csv") << more);
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
        const QRegularExpressionMatch m = line.match(o.out);
        EXPECT_TRUE(m.hasMatch()) << o.out.toStdString();
        return m;
    };
    const struct {
        const char* plant;
        double highest; // %
    } plants[] = {{"Original System", 1.5},
                  {"Aerated Lagoon", 0.05},
                  {"Facultative Lagoon", 0},
                  {"Extended Aeration Plant", 3}};
    for (const auto& p : plants) {
        SCOPED_TRACE(p.plant);
        const QRegularExpressionMatch m = share(p.plant, {});
        EXPECT_LE(m.captured(2).toDouble(), p.highest);
        EXPECT_TRUE(m.captured(3).isEmpty());
        // The summary file counts them and leaves none out.
        const QStringList cells = readLines(path("share.csv")).value(1).split(u',');
        ASSERT_EQ(cells.size(), 13);
        EXPECT_EQ(cells[10], m.captured(1));
        EXPECT_EQ(cells[12], QStringLiteral("0"));
    }

    QFile spreads(path("unbalanced.csv"));
    ASSERT_TRUE(spreads.open(QIODevice::WriteOnly));
    spreads.write("Sludge Conc (Tank 0),normal,0.2\nSludge Conc (Tank 2),normal,0.2\n");
    spreads.close();
    EXPECT_GT(share("Original System", {QStringLiteral("--spreads"), path("unbalanced.csv")})
                  .captured(2)
                  .toDouble(),
              50);

    const QRegularExpressionMatch kept =
        share("Original System", {QStringLiteral("--plausible-only")});
    const int implausible = kept.captured(1).toInt();
    EXPECT_GT(implausible, 0);
    EXPECT_EQ(kept.captured(4).toInt(), 100000 - implausible);
    EXPECT_EQ(kept.captured(5).toInt(), implausible);
    const QStringList cells = readLines(path("share.csv")).value(1).split(u',');
    ASSERT_EQ(cells.size(), 13);
    EXPECT_EQ(cells[9], QStringLiteral("0"));
    EXPECT_EQ(cells[12], QString::number(implausible));
}

TEST_F(FendraCli, UncertaintyFilesRepeatAndFixedSpreadsGiveTheDeterministicValue)
{
    const QStringList pair = args({"uncertainty", "--chemical", "Toluene", "--plant",
                                   "Original System", "--inflow", "1", "--samples", "300"});
    const CliRun a = run(QStringList(pair) << QStringLiteral("--threads") << QStringLiteral("1")
                                           << QStringLiteral("--out") << path("a.csv")
                                           << QStringLiteral("--samples-out") << path("as.csv")
                                           << QStringLiteral("--sensitivity") << path("ar.csv"));
    const CliRun b = run(QStringList(pair) << QStringLiteral("--threads") << QStringLiteral("3")
                                           << QStringLiteral("--out") << path("b.csv")
                                           << QStringLiteral("--samples-out") << path("bs.csv")
                                           << QStringLiteral("--sensitivity") << path("br.csv"));
    ASSERT_EQ(a.code, 0) << a.err.toStdString();
    ASSERT_EQ(b.code, 0);
    for (const auto& [x, y] :
         {std::pair{"a.csv", "b.csv"}, {"as.csv", "bs.csv"}, {"ar.csv", "br.csv"}})
        EXPECT_EQ(readAll(path(x)), readAll(path(y))) << x;
    const QStringList summary = readLines(path("a.csv"));
    ASSERT_EQ(summary.size(), 7);
    EXPECT_EQ(summary[0], QStringLiteral("result,deterministic,mean,sd,p5,p25,p50,p75,p95,failed,"
                                         "implausible,implausible_pct,left_out"));
    EXPECT_EQ(readLines(path("ar.csv")).value(0), QStringLiteral("input,result,spearman"));
    EXPECT_EQ(readLines(path("as.csv")).size(), 301);

    // Every varied input fixed: each percentile is the deterministic value.
    const QStringList inputs = readLines(path("as.csv")).value(0).split(u',').mid(1, -1);
    QFile spreads(path("fixed.csv"));
    ASSERT_TRUE(spreads.open(QIODevice::WriteOnly));
    spreads.write("field,distribution,p1,p2\n");
    for (const QString& input : inputs.mid(0, inputs.size() - 6))
        spreads.write((input + QStringLiteral(",fixed,,\n")).toUtf8());
    spreads.close();
    const CliRun fixed = run(QStringList(pair) << QStringLiteral("--spreads") << path("fixed.csv")
                                               << QStringLiteral("--out") << path("f.csv"));
    ASSERT_EQ(fixed.code, 0) << fixed.err.toStdString();
    for (const QString& row : readLines(path("f.csv")).mid(1)) {
        const QStringList cells = row.split(u',');
        ASSERT_EQ(cells.size(), 13);
        for (int i : {2, 4, 5, 6, 7, 8})
            EXPECT_EQ(cells[i], cells[1]) << row.toStdString();
        EXPECT_EQ(cells[9], QStringLiteral("0"));
    }

    // A bad line refuses the file with its number, before anything is written.
    QFile bad(path("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("logKow,normal,0.3\nMTC Liquid,lognormal,0.5\n");
    bad.close();
    const CliRun refused = run(QStringList(pair) << QStringLiteral("--spreads") << path("bad.csv")
                                                 << QStringLiteral("--out") << path("r.csv"));
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Line 2: the geometric standard deviation")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("r.csv")));
}

// The program itself, which loads its drawing module for --pdf; a refused report is refused before
// anything is drawn.
TEST_F(FendraCli, UncertaintyReportShowsTheSummaryAndIsGuardedLikeTheOtherOutputs)
{
    const QStringList pair = args({"uncertainty", "--chemical", "Toluene", "--plant",
                                   "Original System", "--inflow", "1", "--samples", "200", "--out"})
                             << path("summary.csv");
    const QString pdf = path("uncertainty.pdf");
    const CliRun o = runProgram(QStringList(pair) << QStringLiteral("--pdf") << pdf);
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("The report was written: ") + pdf));

    // Three pages: the summary, the histograms and the tornado charts.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("UNCERTAINTY ANALYSIS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Distributions of the Results")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Sensitivity of the Results")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Spearman rank correlation (unitless)")));
    // Each result's row holds its deterministic value and median in display form.
    const QStringList summary = readLines(path("summary.csv"));
    const char* const rows[] = {"Biodegradation (%)", "Volatilization (%)", "Sludge Removal (%)",
                                "Effluent (%)",       "Total Removed (%)",  "Effluent (g/h)"};
    for (int r = 0; r < 6; ++r) {
        const QStringList cells = summary.value(r + 1).split(u',');
        ASSERT_EQ(cells.size(), 13);
        const QRegularExpression row(
            QRegularExpression::escape(QString::fromLatin1(rows[r])) + QStringLiteral(" +") +
            QRegularExpression::escape(NumberText::FormatForDisplay(cells[1].toFloat())) +
            QStringLiteral(" .* ") +
            QRegularExpression::escape(NumberText::FormatForDisplay(cells[6].toFloat())) +
            QStringLiteral(" "));
        EXPECT_TRUE(row.match(pages[0]).hasMatch()) << rows[r];
    }

    const struct {
        QStringList options;
        const char* says;
    } refused[] = {{{"--pdf", m_db}, "is the open model database"},
                   {{"--pdf", path("summary.csv")}, "is the same file as the summary file"}};
    for (const auto& c : refused) {
        const CliRun no = run(QStringList(pair) << c.options);
        EXPECT_EQ(no.code, 2) << c.says;
        EXPECT_TRUE(no.err.contains(QString::fromLatin1(c.says))) << no.err.toStdString();
    }
}

TEST_F(FendraCli, SharedHalfLivesWidenTheBandOfTolueneBiodegradation)
{
    // The 5 to 95 % band of the total biodegradation, from a summary file.
    const auto band = [this](const QString& summary) {
        const QStringList cells = readLines(summary).value(1).split(u',');
        return cells.value(8).toDouble() - cells.value(4).toDouble();
    };
    const QStringList pair =
        args({"uncertainty", "--chemical", "Toluene", "--plant", "Original System", "--inflow", "1",
              "--samples", "4000", "--lhs"});
    const CliRun shared = run(QStringList(pair) << QStringLiteral("--out") << path("shared.csv"));
    ASSERT_EQ(shared.code, 0) << shared.err.toStdString();
    // Each half-life named on its own line: drawn independently.
    QFile spreads(path("apart.csv"));
    ASSERT_TRUE(spreads.open(QIODevice::WriteOnly));
    // The spread is the same for the three tanks, and a line of its own for each separates the
    // draws. The comparison is thus about drawing together or apart, with the other inputs left at
    // their defaults in both runs.
    spreads.write("HalfLife_h(Primary),lognormal,3,\nHalfLife_h(Aeration),lognormal,3,\n"
                  "HalfLife_h(Settling),lognormal,3,\n");
    spreads.close();
    const CliRun apart = run(QStringList(pair) << QStringLiteral("--spreads") << path("apart.csv")
                                               << QStringLiteral("--out") << path("apart-out.csv"));
    ASSERT_EQ(apart.code, 0) << apart.err.toStdString();
    // A shared draw moves the three tanks the same way and their effects add up, while separate
    // draws partly cancel. With three equal effects of size s, the spread would be 3s when shared
    // and about 1.7s when independent. The large number of samples keeps chance from hiding the
    // difference.
    EXPECT_GT(band(path("shared.csv")), band(path("apart-out.csv")));
    // The reference plant passes the plausibility checks.
    EXPECT_FALSE(shared.err.contains(QStringLiteral("warning:"))) << shared.err.toStdString();
}
