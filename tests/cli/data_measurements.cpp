// SPDX-License-Identifier: GPL-3.0-or-later
// fit and validate against a copy of the shipped database: the chemical --store adds, the files
// written, and the rows a measurements file refuses.
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "tests/cli/CliTestSupport.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using clitest::CliRun;
using clitest::runCommands;

namespace {

class Measurements : public clitest::ShippedDatabaseCopy {
protected:
    QString write(const char* name, const QByteArray& text)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    QString read(const char* name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    }
    QStringList chemicals()
    {
        ModelDatabase db;
        EXPECT_TRUE(db.openReadOnly(m_db).ok());
        return modDBChemOps::ChemicalNames(db).value();
    }
};

const QByteArray Campaign = "chemical,plant,sample,removal_pct,temperature_C,source\n"
                            "Ibuprofen,Original System,jan,80,12,synthetic set A\n"
                            "Ibuprofen,Original System,feb,85,15,synthetic set A\n"
                            "Ibuprofen,Original System,mar,-10,,synthetic set B\n"
                            "Phenol,Original System,apr,90,,synthetic set B\n";

} // namespace

TEST_F(Measurements, FitStoresExactlyOneChemicalWithItsSource)
{
    const QString file = write("campaign.csv", Campaign);
    const QStringList before = chemicals();
    const CliRun run = runCommands({"fit", "--chemical", "Ibuprofen", "--plant", "Original System",
                                    "--measurements", file, "--out", path("fit.csv"), "--store",
                                    "Ibuprofen (fitted)", "--db", m_db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("a negative removal cannot be fitted")));
    const QStringList after = chemicals();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.last(), QStringLiteral("Ibuprofen (fitted)"));

    ModelDatabase db;
    ASSERT_TRUE(db.openReadOnly(m_db).ok());
    const ChemicalRecord stored =
        modDBChemOps::LoadChemical(db, QStringLiteral("Ibuprofen (fitted)")).value();
    EXPECT_TRUE(QString::fromStdString(stored.SourceHalfLife)
                    .startsWith(QStringLiteral("fitted to 2 samples at Original System "
                                               "(synthetic set A), Fendra ")))
        << stored.SourceHalfLife;
    const QStringList lines = read("fit.csv").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5); // the header, three samples, pooled
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("sample,measured_removal_pct,")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("pooled,,,")));

    // The same name again is refused by the names rule, and nothing more is stored.
    const CliRun again =
        runCommands({"fit", "--chemical", "Ibuprofen", "--plant", "Original System",
                     "--measurements", file, "--store", "ibuprofen (FITTED)", "--db", m_db});
    EXPECT_NE(again.code, 0);
    EXPECT_EQ(chemicals().size(), after.size());
}

TEST_F(Measurements, ValidateKeepsANegativeRemovalAndRefusesUnknownNames)
{
    const QString file = write("campaign.csv", Campaign);
    const CliRun run =
        runCommands({"validate", "--measurements", file, "--out", path("v.csv"), "--db", m_db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("rows computed: 4")));
    const QStringList lines = read("v.csv").split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "source,predicted_removal_pct,difference_pp,predicted_effluent_g_m3,effluent_ratio")));
    // The negative removal is computed, its own cell kept as a number.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Ibuprofen,Original System,mar,-10,,")));
    EXPECT_EQ(lines[3].count(u','), 9);
    EXPECT_FALSE(lines[3].endsWith(QStringLiteral(",,,,")));

    const QString bad = write("bad.csv", "chemical,plant,removal_pct\n"
                                         "Ibuprofen,Original System,50\n"
                                         "Unobtainium,Original System,50\n"
                                         "Ibuprofen,Original System,150\n");
    for (const char* command : {"validate", "fit"}) {
        const CliRun refused =
            QLatin1String(command) == QLatin1String("fit")
                ? runCommands({"fit", "--chemical", "Ibuprofen", "--plant", "Original System",
                               "--measurements", bad, "--db", m_db})
                : runCommands(
                      {"validate", "--measurements", bad, "--out", path("w.csv"), "--db", m_db});
        EXPECT_EQ(refused.code, CliCommands::ExitRefusedRows) << command;
        EXPECT_TRUE(refused.err.contains(QStringLiteral("line 4, column \"removal_pct\"")))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("nothing was computed")));
    }
    EXPECT_FALSE(QFile::exists(path("w.csv")));
    // A file whose rows pass their own checks names a chemical that is not stored.
    const QString unknown = write("unknown.csv", "chemical,plant,removal_pct\n"
                                                 "Unobtainium,Original System,50\n");
    const CliRun missing =
        runCommands({"validate", "--measurements", unknown, "--out", path("w.csv"), "--db", m_db});
    EXPECT_EQ(missing.code, CliCommands::ExitRefusedRows);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("line 2, column \"chemical\": No chemical")))
        << missing.err.toStdString();
}

// The built program draws the report with the module it loads for --pdf.
TEST_F(Measurements, ValidateWritesItsReportAsPdf)
{
    const QString file = write("campaign.csv", Campaign);
    const QString pdf = path("validation.pdf");
    const CliRun run = clitest::runProgram(
        {"validate", "--measurements", file, "--out", path("v.csv"), "--pdf", pdf, "--db", m_db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QProcess words;
    words.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(words.waitForFinished(30000));
    const QString page = QString::fromUtf8(words.readAllStandardOutput());
    EXPECT_TRUE(page.contains(QStringLiteral("VALIDATION AGAINST MEASUREMENTS")));
    EXPECT_TRUE(page.contains(QStringLiteral("rows computed: 4")));
    EXPECT_TRUE(page.contains(QStringLiteral("Predicted against measured removal")));
}
