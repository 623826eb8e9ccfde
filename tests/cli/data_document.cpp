// SPDX-License-Identifier: GPL-3.0-or-later
// fendra-cli and simulation documents: run --save writes the document of a run, run --open
// computes a document alone, without a database, and refuses a document that is unreadable
// (exit 2) or holds a value that breaks the entry rules (exit 5).

#include "documents/modSimDocument.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/DbTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using clitest::args;
using clitest::CliRun;

class CliDocuments : public clitest::ShippedDatabaseCopy {
protected:
    void SetUp() override
    {
        ShippedDatabaseCopy::SetUp();
        if (HasFatalFailure())
            return;
        // A chemical that only this database holds.
        dbtest::RawConnection raw(m_db);
        raw.exec(QStringLiteral(
            "INSERT INTO \"Chemicals\" (\"Name\", \"Type\", \"MolarMass\", "
            "\"DataTemperature_C\", \"Kaw\", \"Ksw\", \"UseReadyTest\", \"ReadyTestValue\") "
            "VALUES ('Only here', 2, 150.5, 12.5, 0.003, 80, 1, 45)"));
    }
};

QList<QByteArray> linesWithoutTimeStamp(const QString& file)
{
    QList<QByteArray> lines = dbtest::fileBytes(file).split('\n');
    lines.removeIf([](const QByteArray& line) { return line.startsWith("Date:,"); });
    return lines;
}

QJsonObject jsonOf(const QString& file)
{
    return QJsonDocument::fromJson(dbtest::fileBytes(file)).object();
}

void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// The document of a run, computed again from the document alone, writes the same simulation
// file apart from the time stamp, and saves the same document apart from when it was saved.
TEST_F(CliDocuments, OpenComputesTheDocumentAloneAndWritesTheSameSimulationFile)
{
    const QString first = path("first.csv"), document = path("Run 1.fendra");
    const CliRun saved = clitest::runCommands(
        args({"run", "--chemical", "Only here", "--plant", "Original System", "--inflow", "0.2",
              "--id", "Run 1", "--comments", "kept, for audit", "--db"})
        << m_db << QStringLiteral("--csv") << first << QStringLiteral("--save") << document);
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains(QStringLiteral("Simulation document written: ") + document));
    const QJsonObject written = jsonOf(document);
    EXPECT_EQ(written.value(QStringLiteral("format")).toString(),
              QStringLiteral("fendra-simulation"));
    EXPECT_EQ(written.value(QStringLiteral("version")).toInt(), 4);
    const QJsonObject sources = written.value(QStringLiteral("sources")).toObject();
    EXPECT_EQ(sources.value(QStringLiteral("database")).toString(), m_db);
    EXPECT_EQ(sources.value(QStringLiteral("chemical")).toString(),
              QStringLiteral("same as stored"));

    // The database is gone: the document alone is computed, by the built program.
    ASSERT_TRUE(QFile::remove(m_db));
    const QString again = path("again.csv"), resaved = path("again.fendra");
    const CliRun opened = clitest::runProgram(
        QStringList{QStringLiteral("run"), QStringLiteral("--open"), document,
                    QStringLiteral("--csv"), again, QStringLiteral("--save"), resaved});
    ASSERT_EQ(opened.code, 0) << opened.err.toStdString();
    EXPECT_TRUE(opened.err.isEmpty()) << opened.err.toStdString();
    EXPECT_TRUE(opened.out.contains(QStringLiteral("Chemical: Only here")));
    const QList<QByteArray> expected = linesWithoutTimeStamp(first);
    EXPECT_EQ(linesWithoutTimeStamp(again), expected);
    EXPECT_EQ(expected.size() + 1, dbtest::fileBytes(first).split('\n').size());

    QJsonObject a = written, b = jsonOf(resaved);
    a.remove(QStringLiteral("saved"));
    b.remove(QStringLiteral("saved"));
    EXPECT_EQ(a, b);
}

TEST_F(CliDocuments, RefusedDocumentsAndOptionsGiveTheirExitCodes)
{
    const QString document = path("good.fendra");
    ASSERT_EQ(clitest::runCommands(args({"run", "--chemical", "Only here", "--plant",
                                         "Original System", "--inflow", "1", "--db"})
                                   << m_db << QStringLiteral("--save") << document)
                  .code,
              0);
    const QByteArray good = dbtest::fileBytes(document);
    const auto edited = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        EXPECT_TRUE(bytes.contains(from)) << from;
        return bytes.replace(from, to);
    };
    const struct {
        const char* name;
        QByteArray bytes;
        int code;
        const char* says;
    } cases[] = {
        {"NegativeArea", edited("\"Area (Tank 0)\": ", "\"Area (Tank 0)\": -"), 5,
         "cannot be computed: The treatment plant \"Original System\" of the document cannot be "
         "computed: Tank 1: the area is -"},
        {"UnknownKey", edited("\"Ksw\":", "\"Kws\":"), 2,
         "cannot be read: The key \"Kws\" in the document's chemical is not part of a simulation "
         "document."},
        {"NewerVersion", edited("\"version\": 4", "\"version\": 5"), 2,
         "cannot be read: The document is in format version 5"},
        {"MalformedJson", edited("\"format\": ", "\"format\" "), 2,
         "cannot be read: The document is not valid JSON: missing name separator at line "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("edited.fendra");
        writeFile(file, c.bytes);
        const CliRun o = clitest::runCommands(
            args({"run", "--open"}) << file << QStringLiteral("--csv") << path("never.csv"));
        EXPECT_EQ(o.code, c.code);
        EXPECT_TRUE(o.err.startsWith(QStringLiteral("fendra-cli: The simulation document ") + file +
                                     u' ' + QString::fromUtf8(c.says)))
            << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("never.csv")));
    }

    // A document that is not a file, and options that do not go with --open.
    const struct {
        QStringList line;
        const char* says;
    } usage[] = {
        {args({"run", "--open"}) << m_dir.path(), "The file is a folder"},
        {args({"run", "--open"}) << document << QStringLiteral("--chemical")
                                 << QStringLiteral("Toluene"),
         "--chemical does not go with --open"},
        {args({"run", "--open"}) << document << QStringLiteral("--db") << m_db,
         "--db does not go with --open"},
        {args({"run", "--open"}) << document << QStringLiteral("--save") << document,
         "is the simulation document that the run reads"},
        {args({"run", "--plant", "Original System", "--inflow", "1"}), "run needs --chemical."},
    };
    for (const auto& u : usage) {
        SCOPED_TRACE(u.says);
        const CliRun o = clitest::runCommands(u.line);
        EXPECT_EQ(o.code, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(u.says))) << o.err.toStdString();
    }
    EXPECT_EQ(dbtest::fileBytes(document), good);

    const CliRun help = clitest::runCommands(args({"run", "--help"}));
    for (const char* text : {"--save FILE", "--open FILE", "no database is opened"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(text))) << text;
}

// Results that differ from the saved ones are listed with both values; the run still ends well.
// The document keeps the dilution of the run; --open computes at it, and --dilution replaces it
// without the figures counting as results that differ.
TEST_F(CliDocuments, TheDocumentKeepsTheDilutionAndOpenMayReplaceIt)
{
    const QString document = path("diluted.fendra");
    ASSERT_EQ(
        clitest::runCommands(args({"run", "--chemical", "Toluene", "--plant", "Original System",
                                   "--inflow", "1", "--dilution", "25", "--db"})
                             << m_db << QStringLiteral("--save") << document)
            .code,
        0);
    const QJsonObject figures = jsonOf(document)
                                    .value(QStringLiteral("results"))
                                    .toObject()
                                    .value(QStringLiteral("figures"))
                                    .toObject();
    EXPECT_EQ(figures.value(QStringLiteral("Dilution")).toDouble(), 25);

    const CliRun reopened = clitest::runCommands(args({"run", "--open"}) << document);
    EXPECT_EQ(reopened.code, 0) << reopened.err.toStdString();
    EXPECT_TRUE(reopened.out.contains(QStringLiteral("Receiving water, dilution 25 ")));
    EXPECT_TRUE(reopened.err.isEmpty()) << reopened.err.toStdString();

    const CliRun replaced =
        clitest::runCommands(args({"run", "--open"}) << document << QStringLiteral("--dilution=2"));
    EXPECT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.out.contains(QStringLiteral("Receiving water, dilution 2 ")));
    EXPECT_TRUE(replaced.err.isEmpty()) << replaced.err.toStdString();
}

TEST_F(CliDocuments, ResultsThatDifferFromTheSavedOnesAreListed)
{
    const QString document = path("older.fendra");
    ASSERT_EQ(clitest::runCommands(args({"run", "--chemical", "Only here", "--plant",
                                         "Original System", "--inflow", "1", "--db"})
                                   << m_db << QStringLiteral("--save") << document)
                  .code,
              0);
    QJsonObject root = jsonOf(document);
    QJsonObject results = root.value(QStringLiteral("results")).toObject();
    QJsonObject total = results.value(QStringLiteral("total")).toObject();
    total.insert(QStringLiteral("Influent_gh"), 999);
    results.insert(QStringLiteral("total"), total);
    root.insert(QStringLiteral("results"), results);
    writeFile(document, QJsonDocument(root).toJson());

    const CliRun o = clitest::runCommands(args({"run", "--open"}) << document);
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("The results differ from those saved in the "
                                              "document")));
    EXPECT_TRUE(o.err.contains(QStringLiteral("  Influent (g/h): saved 999, now 1000")))
        << o.err.toStdString();
}

// compare computes the documents again and writes them side by side: the one plant value that
// differs is the first row, after the heading of the documents' names. The documents are
// inputs that no output may replace, and it takes 2 to 6 of them.
TEST_F(CliDocuments, CompareWritesTheDocumentsSideBySide)
{
    const QString first = path("before.fendra"), second = path("after.fendra");
    const CliRun saved = clitest::runCommands(args({"run", "--chemical", "Only here", "--plant",
                                                    "Original System", "--inflow", "0.2", "--db"})
                                              << m_db << QStringLiteral("--save") << first);
    ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    QJsonObject root = jsonOf(first);
    QJsonObject plant = root.value(QStringLiteral("plant")).toObject();
    const double flow = plant.value(QStringLiteral("Influent Flow")).toDouble();
    plant.insert(QStringLiteral("Influent Flow"), flow * 2);
    root.insert(QStringLiteral("plant"), plant);
    writeFile(second, QJsonDocument(root).toJson());

    const QString out = path("comparison.csv");
    const CliRun compared = clitest::runCommands(
        QStringList{QStringLiteral("compare"), first, second, QStringLiteral("--out"), out,
                    QStringLiteral("--difference"), QStringLiteral("relative")});
    ASSERT_EQ(compared.code, 0) << compared.err.toStdString();
    EXPECT_TRUE(compared.out.contains(QStringLiteral("Inputs that differ: Total influent flow.")))
        << compared.out.toStdString();
    const QList<QByteArray> lines = dbtest::fileBytes(out).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QByteArray("field,unit,before,after,\"after (difference, %)\""));
    EXPECT_EQ(lines[1], QByteArray("Total influent flow,m\u00B3/h,") +
                            QByteArray::number(flow, 'g', 9) + ',' +
                            QByteArray::number(flow * 2, 'g', 9) + ",100");
    EXPECT_TRUE(lines.contains(QByteArray("Dilution factor,,10,10,0")));

    const struct {
        const char* name;
        QStringList arguments;
    } refused[] = {
        {"one document", {QStringLiteral("compare"), first, QStringLiteral("--out"), out}},
        {"output over an input",
         {QStringLiteral("compare"), first, second, QStringLiteral("--out"), second}},
        {"dilution below 1",
         {QStringLiteral("compare"), first, second, QStringLiteral("--out"), out,
          QStringLiteral("--dilution"), QStringLiteral("0.5")}},
        {"a missing document",
         {QStringLiteral("compare"), first, path("none.fendra"), QStringLiteral("--out"), out}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        const CliRun run = clitest::runCommands(r.arguments);
        EXPECT_EQ(run.code, 2) << run.err.toStdString();
    }
    EXPECT_EQ(jsonOf(second).value(QStringLiteral("plant")).toObject(), plant);
}

// Texts that a document or an import file brings to the terminal, in a summary or a refusal,
// reach it with their control characters escaped as list writes them: a Simulation ID that would
// retitle and clear the terminal is printed as its escapes.
TEST_F(CliDocuments, TextsFromFilesReachTheTerminalEscaped)
{
    const QString document = path("good.fendra");
    ASSERT_EQ(clitest::runCommands(args({"run", "--chemical", "Only here", "--plant",
                                         "Original System", "--inflow", "1", "--db"})
                                   << m_db << QStringLiteral("--save") << document)
                  .code,
              0);
    const QString hostile = QStringLiteral("\x1b]0;PWNED\x07\x1b[2J");
    const QString escaped = QStringLiteral("\\x1b]0;PWNED\\x07\\x1b[2J");
    const auto changed = [&](const std::function<void(QJsonObject&)>& change) {
        QJsonObject root = jsonOf(document);
        change(root);
        return QJsonDocument(root).toJson();
    };
    const auto setting = [&](const char* section, const QString& key, const QJsonValue& value) {
        return changed([=](QJsonObject& root) {
            QJsonObject o = root.value(QLatin1String(section)).toObject();
            o.insert(key, value);
            root.insert(QLatin1String(section), o);
        });
    };
    QByteArray csv = "Name,Type,MolarMass,DataTemperature_C,Kaw,Ksw,UseReadyTest,ReadyTestValue\r\n"
                     "Hostile,2,";
    csv += hostile.toUtf8() + ",12.5,0.003,80,1,45\r\n";
    writeFile(path("hostile.csv"), csv);
    const struct {
        const char* name;
        QByteArray document; // empty: the import of hostile.csv
        int code;
    } cases[] = {
        {"SimulationId", setting("simulation", QStringLiteral("SimID"), hostile), 0},
        {"UnknownKey", setting("chemical", QStringLiteral("Colour") + hostile, 1), 2},
        {"SourceText", setting("sources", QStringLiteral("plant"), hostile), 2},
        {"Cas", setting("chemical", QStringLiteral("CAS"), hostile), 5},
        {"ProgramOfANewerVersion", changed([&](QJsonObject& root) {
             root.insert(QStringLiteral("version"), 5);
             root.insert(QStringLiteral("program"), hostile);
         }),
         2},
        {"ImportedCell", {}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliRun o;
        if (c.document.isEmpty()) {
            o = clitest::runCommands(args({"import", "chemicals"})
                                     << path("hostile.csv") << QStringLiteral("--db") << m_db);
        } else {
            writeFile(path("hostile.fendra"), c.document);
            o = clitest::runCommands(args({"run", "--open"}) << path("hostile.fendra"));
        }
        EXPECT_EQ(o.code, c.code) << o.err.toStdString();
        const QString shown = o.out + o.err;
        EXPECT_TRUE(shown.contains(escaped)) << shown.toStdString();
        for (const QChar ch : shown)
            EXPECT_TRUE(ch == u'\n' || ch.unicode() >= 0x20) << int(ch.unicode());
    }
}
