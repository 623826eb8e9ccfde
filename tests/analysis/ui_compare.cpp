// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare window: the current simulation beside a document that differs in one plant value
// shows that row first and highlighted, copies and saves the table as it shows it (with the
// differences chosen), draws the routes per simulation and prints one landscape page; documents
// that cannot be read are named and left out.
#include "analysis/frmCompare.h"
#include "documents/modSimDocument.h"
#include "tests/support/ui_results_simulation.h"
#include "views/CompareChart.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using namespace ViewTest;

class CompareWindow : public ::testing::Test {
protected:
    CompareWindow()
    {
        sim.state.General.SimID = "Now";
        sim.state.General.VersionText = "Version test";
        sim.messages.setResponder([this](const QString&, const QString& text, int) {
            shown.push_back(text);
            return AnswerOK;
        });
        EXPECT_TRUE(dir.isValid());
    }

    // The current simulation saved as a document with the aeration vessel's area changed.
    QString largerVessel()
    {
        modSimDocument::Document d =
            modSimDocument::FromState(sim.state, {}, QDateTime::currentDateTime());
        d.plant.Tanks[1].Area = 1500;
        const QString path = dir.filePath(QStringLiteral("larger vessel.fendra"));
        EXPECT_TRUE(modSimDocument::Save(path, d).ok());
        return path;
    }

    Simulation sim{typeOneChemical(), activatedSludge(), 2.5f};
    QTemporaryDir dir;
    std::vector<QString> shown;
};

TEST_F(CompareWindow, TheDifferingInputComesFirstHighlightedAndIsSavedAsShown)
{
    frmCompare w(sim.context, dir.filePath(QStringLiteral("db.mdb")), true);
    ASSERT_EQ(w.simulations().size(), 1u);
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdSaveCsv"))->isEnabled());
    const QString document = largerVessel();
    ASSERT_EQ(w.addDocuments({document, dir.filePath(QStringLiteral("none.fendra"))}), 1);
    ASSERT_EQ(shown.size(), 1u); // the missing document, named
    EXPECT_TRUE(shown[0].contains(QStringLiteral("none.fendra"))) << shown[0].toStdString();

    const QTableWidget* grid = w.grid();
    ASSERT_GE(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Current simulation"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("larger vessel"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Inputs that differ"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Area, tank 2"));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("1000"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("1500"));
    const QColor highlight = grid->item(1, 2)->background().color();
    EXPECT_NE(highlight, grid->item(3, 2)->background().color()); // a shared input
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Inputs shared by all"));

    // With the relative difference the difference column follows the document's column.
    w.findChild<QComboBox*>(QStringLiteral("cboDifference"))->setCurrentIndex(2);
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->item(1, 4)->text(), QStringLiteral("50"));

    w.copyTable();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(
        QStringLiteral("field\tunit\tCurrent simulation\tlarger vessel\tlarger vessel "
                       "(difference, %)\nArea, tank 2\tm\u00B2\t1000\t1500\t50\n")))
        << copied.toStdString();

    const QString csv = dir.filePath(QStringLiteral("comparison.csv"));
    w.askCsvPath = [&](QWidget*) { return csv; };
    ASSERT_TRUE(w.saveCsv());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              modCompareTable::ToCsv(w.table(), modCompareTable::Difference::Relative));
    // A comparison file never replaces one of its documents.
    w.askCsvPath = [&](QWidget*) { return document; };
    shown.clear();
    EXPECT_FALSE(w.saveCsv());
    EXPECT_EQ(shown.size(), 1u);

    // The chart: a group per simulation, the four routes of each adding up to the influent.
    const CompareChart* chart = w.chart();
    ASSERT_EQ(chart->groups().size(), 2);
    for (int g = 0; g < 2; ++g) {
        double sum = 0;
        for (int r = 0; r < RemovalSeries; ++r)
            sum += chart->share(g, r);
        EXPECT_NEAR(sum, 100, 0.01);
    }
}

TEST_F(CompareWindow, PrintsOneLandscapePage)
{
    frmCompare w(sim.context, dir.filePath(QStringLiteral("db.mdb")), true);
    ASSERT_EQ(w.addDocuments({largerVessel()}), 1);
    const QString pdf = dir.filePath(QStringLiteral("comparison.pdf"));
    w.findPrinter = [] { return QString(); };
    w.askPdfPath = [&](QWidget*) { return pdf; };
    ASSERT_TRUE(w.print()) << (shown.empty() ? std::string() : shown.back().toStdString());

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << text.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(text);
    ASSERT_TRUE(size.hasMatch()) << text.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()); // landscape

    QProcess words;
    words.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(words.waitForFinished(30000));
    const QString page = QString::fromUtf8(words.readAllStandardOutput());
    for (const char* expected : {"Comparison of Simulations", "Inputs that differ", "Area, tank 2",
                                 "Receiving-water concentration", "larger vessel"}) {
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected;
    }
    EXPECT_LT(page.indexOf(QLatin1String("Area, tank 2")),
              page.indexOf(QLatin1String("Inputs shared by all")));
}

// The current simulation's records pass the entry rules as a stored row's must; one that breaks
// them is not added, and the window says which record and field.
TEST_F(CompareWindow, ACurrentSimulationThatBreaksTheEntryRulesIsNotAdded)
{
    sim.state.Plant.Tanks[0].Depth = -1;
    frmCompare w(sim.context, dir.filePath(QStringLiteral("db.mdb")), true);
    EXPECT_TRUE(w.simulations().empty());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The treatment plant \"")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(
        QStringLiteral("\" cannot be computed: Tank 1: the depth is -1 m; it must be above zero.")))
        << shown[0].toStdString();
}

} // namespace
