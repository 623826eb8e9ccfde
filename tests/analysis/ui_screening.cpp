// SPDX-License-Identifier: GPL-3.0-or-later
// The screening window on a copy of the shipped database: a run fills one row per pair, the table
// sorts by a number column and filters by name, and "Use in Simulation" makes the pair the
// simulation's so that the main window's Compute gives the row's numbers.
#include "analysis/ScreeningTable.h"
#include "analysis/frmScreening.h"
#include "analysis/modAnalysisCsv.h"
#include "core/NumberText.h"
#include "model/modFendraCalcs.h"
#include "shell/AppContext.h"
#include "shell/frmMain.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int TotalRemovedColumn = 7;
// The assessment figures' columns.
constexpr int EffluentUgLColumn = 9;
constexpr int ReceivingColumn = 12;

class ScreeningTest : public ::testing::Test {
protected:
    ScreeningTest()
    {
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        dbtest::makeSampleDatabase(path);
        EXPECT_TRUE(db.open(path).ok());
        messages.setResponder([this](const QString&, const QString& text, int) {
            shown.push_back(text);
            return AnswerOK;
        });
        state.General.CubedSign = "\u00B3";
    }

    // Runs the window and waits for the run to end.
    static void runAndWait(frmScreening& window)
    {
        QSignalSpy ended(&window, &frmScreening::runEnded);
        ASSERT_TRUE(window.run());
        ASSERT_TRUE(ended.wait(20000));
    }
    // The results table: its rows are those the name filter shows; allRows counts the run's
    // pairs whatever the filter.
    static QTableView* grid(frmScreening& w)
    {
        return w.findChild<QTableView*>(QStringLiteral("grdResults"));
    }
    static int rows(QTableView* g) { return g->model()->rowCount(); }
    static int allRows(QTableView* g)
    {
        return int(static_cast<ScreeningTable*>(g->model())->pairCount());
    }
    static QString text(QTableView* g, int row, int column)
    {
        return g->model()->index(row, column).data().toString();
    }
    static QString heading(QTableView* g, int column)
    {
        return g->model()->headerData(column, Qt::Horizontal).toString();
    }

    QTemporaryDir dir;
    ModelDatabase db;
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    std::vector<QString> shown;
};

TEST_F(ScreeningTest, RunFillsEveryPairAndTheTableSortsAndFilters)
{
    frmScreening window(context, db);
    const int chemicals = modDBChemOps::ChemicalNames(db).value().size();
    const int plants = modDBTreatOps::SystemNames(db).value().size();
    ASSERT_GT(chemicals, 1);
    ASSERT_GT(plants, 1);
    runAndWait(window);
    QTableView* g = grid(window);
    ASSERT_EQ(rows(g), chemicals * plants);

    // Descending by Total Removed: every shown number is at most the one above; failed pairs
    // (empty cells) come last.
    g->sortByColumn(TotalRemovedColumn, Qt::DescendingOrder);
    bool emptySeen = false;
    double previous = 1e300;
    for (int r = 0; r < rows(g); ++r) {
        const QString cell = text(g, r, TotalRemovedColumn);
        if (cell.isEmpty()) {
            emptySeen = true;
            EXPECT_NE(text(g, r, 2), QStringLiteral("ok"));
            continue;
        }
        EXPECT_FALSE(emptySeen) << "a number below a failed pair in row " << r;
        const double v = cell.toDouble();
        EXPECT_LE(v, previous) << "row " << r;
        previous = v;
    }

    // The name filter keeps the rows of one plant, whatever the letter case.
    const QString plant = modDBTreatOps::SystemNames(db).value().constFirst();
    window.findChild<QLineEdit*>(QStringLiteral("txtResultFilter"))->setText(plant.toUpper());
    EXPECT_GE(rows(g), chemicals);
    EXPECT_LT(rows(g), allRows(g));
    for (int r = 0; r < rows(g); ++r) {
        EXPECT_TRUE(text(g, r, 0).contains(plant, Qt::CaseInsensitive) ||
                    text(g, r, 1).contains(plant, Qt::CaseInsensitive));
    }

    // Only the checked names run; "None" over a filtered list unchecks only what it shows.
    QAbstractItemModel* list =
        window.findChild<QListView*>(QStringLiteral("lstChemicals"))->model();
    const auto checkOf = [list](int row) {
        return list->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    };
    auto* chemFilter = window.findChild<QLineEdit*>(QStringLiteral("txtChemFilter"));
    const int allChemicals = list->rowCount();
    chemFilter->setText(list->index(0, 0).data().toString());
    EXPECT_LT(list->rowCount(), allChemicals);
    window.findChild<QPushButton*>(QStringLiteral("cmdChemNone"))->click();
    chemFilter->clear();
    ASSERT_EQ(list->rowCount(), allChemicals);
    EXPECT_EQ(checkOf(0), Qt::Unchecked);
    EXPECT_EQ(checkOf(allChemicals - 1), Qt::Checked);
    // A check box of the list checks its name again and unchecks it.
    EXPECT_TRUE(list->setData(list->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(checkOf(0), Qt::Checked);
    EXPECT_TRUE(list->setData(list->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    window.findChild<QLineEdit*>(QStringLiteral("txtResultFilter"))->clear();
    runAndWait(window);
    EXPECT_EQ(rows(g), (chemicals - 1) * plants);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ScreeningTest, RefusesABadInflowAndAnEmptyChoiceWithoutRunning)
{
    frmScreening window(context, db);
    auto* inflow = window.findChild<QLineEdit*>(QStringLiteral("txtInflow"));
    for (const char* bad : {"0", "-1", "abc"}) {
        SCOPED_TRACE(bad);
        shown.clear();
        inflow->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(window.run());
        EXPECT_EQ(shown.size(), 1u);
    }
    inflow->setText(QStringLiteral("1"));
    window.findChild<QPushButton*>(QStringLiteral("cmdPlantNone"))->click();
    shown.clear();
    EXPECT_FALSE(window.run());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(rows(grid(window)), 0);
}

// Every heading reads whole before and after a run; the figures follow the run's dilution.
TEST_F(ScreeningTest, HeadingsReadWholeAndTheFiguresUseTheDilution)
{
    frmScreening window(context, db);
    window.show();
    QTableView* g = grid(window);
    ASSERT_EQ(g->model()->columnCount(), 13);
    const auto headingsFit = [g] {
        const QFontMetrics metrics(g->horizontalHeader()->font());
        for (int c = 0; c < g->model()->columnCount(); ++c) {
            for (const QString& line : heading(g, c).split(u'\n'))
                EXPECT_GE(g->horizontalHeader()->sectionSize(c), metrics.horizontalAdvance(line))
                    << line.toStdString();
        }
    };
    headingsFit();
    EXPECT_EQ(heading(g, ReceivingColumn), QStringLiteral("Receiving Water\n\u00B5g/L"));

    window.findChild<QDoubleSpinBox*>(QStringLiteral("txtDilution"))->setValue(4);
    runAndWait(window);
    headingsFit();
    int computed = 0;
    for (int r = 0; r < rows(g); ++r) {
        if (text(g, r, 2) != QStringLiteral("ok"))
            continue;
        ++computed;
        const double effluent = text(g, r, EffluentUgLColumn).toDouble();
        // Both in display form: three significant digits.
        EXPECT_NEAR(text(g, r, ReceivingColumn).toDouble(), effluent / 4,
                    effluent / 4 * 0.01 + 1e-30);
    }
    EXPECT_GT(computed, 0);
}

// Save writes the rows as the table shows them, filtered and sorted, and its dialog says so.
TEST_F(ScreeningTest, SaveWritesTheRowsAsShown)
{
    frmScreening window(context, db);
    runAndWait(window);
    QTableView* g = grid(window);
    const QString plant = modDBTreatOps::SystemNames(db).value().constFirst();
    window.findChild<QLineEdit*>(QStringLiteral("txtResultFilter"))->setText(plant);
    g->sortByColumn(TotalRemovedColumn, Qt::DescendingOrder);
    QStringList shownRows;
    for (int r = 0; r < rows(g); ++r)
        shownRows << text(g, r, 0) + u'|' + text(g, r, 1);
    ASSERT_GT(shownRows.size(), 1);
    ASSERT_LT(shownRows.size(), allRows(g));

    const QString file = dir.filePath(QStringLiteral("shown.csv"));
    QString title;
    window.askSavePath = [&](QWidget*, const QString& t) {
        title = t;
        return file;
    };
    window.save();
    EXPECT_TRUE(title.contains(
        QStringLiteral("the %1 of %2 rows as shown").arg(shownRows.size()).arg(allRows(g))))
        << title.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    std::vector<modAnalysisCsv::CsvRecord> records;
    ASSERT_EQ(modAnalysisCsv::ReadCsv(std::string_view(bytes.constData(), bytes.size()), records)
                  .message(),
              "");
    ASSERT_EQ(records.size(), std::size_t(shownRows.size()) + 1);
    EXPECT_EQ(records[0].cells.back(), "warnings");
    for (int i = 0; i < shownRows.size(); ++i) {
        const std::vector<std::string>& cells = records[std::size_t(i) + 1].cells;
        EXPECT_EQ(QString::fromStdString(cells[0] + '|' + cells[1]), shownRows[i]) << i;
    }
    EXPECT_TRUE(shown.empty());
}

// A stored value that breaks the entry rules fails its pairs with the sentence the command line's
// batch gives (the field, its value and the rule), and is not computed; "Use in Simulation"
// refuses the row by name and field.
TEST_F(ScreeningTest, StoredValuesThatBreakTheEntryRulesAreRefusedAsTheCommandLineRefusesThem)
{
    {
        dbtest::RawConnection raw(db.path());
        raw.exec(
            QStringLiteral("UPDATE \"Chemicals\" SET \"logKow\" = 20 WHERE \"Name\" = 'Toluene'"));
        raw.exec(QStringLiteral("UPDATE \"Chemicals\" SET \"HalfLife_h(Aeration)\" = -10 "
                                "WHERE \"Name\" = 'Benzene'"));
    }
    frmScreening window(context, db);
    const auto checkOnly = [&window](const char* list, const QStringList& names) {
        QAbstractItemModel* model = window.findChild<QListView*>(QLatin1String(list))->model();
        for (int row = 0; row < model->rowCount(); ++row)
            model->setData(model->index(row, 0),
                           names.contains(model->index(row, 0).data().toString()) ? Qt::Checked
                                                                                  : Qt::Unchecked,
                           Qt::CheckStateRole);
    };
    checkOnly("lstChemicals", {QStringLiteral("Toluene"), QStringLiteral("Benzene")});
    checkOnly("lstPlants", {QStringLiteral("Original System")});
    runAndWait(window);
    QTableView* g = grid(window);
    ASSERT_EQ(rows(g), 2);
    const std::pair<const char*, const char*> refused[] = {
        {"Toluene", "The log Kow is 20; it must be from -3 to 12."},
        {"Benzene", "The Aeration half-life is -10 h; it must be above zero."}};
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(text(g, r, 0), QLatin1String(refused[r].first));
        EXPECT_EQ(text(g, r, 2), QLatin1String(refused[r].second));
        EXPECT_EQ(text(g, r, TotalRemovedColumn), QString());
    }
    EXPECT_FALSE(window.useRow(0));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("The stored chemical \"Toluene\" cannot be computed: The "
                                       "log Kow is 20; it must be from -3 to 12."));
    EXPECT_FALSE(window.pairTaken());
    EXPECT_TRUE(state.Chemical.Name.empty());
}

// From the main window's button to Compute: the pair of a chosen row is computed with the row's
// numbers, and the steps are marked as after OK in the two dialogs.
TEST_F(ScreeningTest, UseInSimulationHandsThePairToTheMainWindow)
{
    MainWindowOpeners openers;
    QString chosenChemical, chosenPlant, rowTotal, rowReceiving;
    state.General.SimID = "An earlier simulation";
    openers.screening = [&](QWidget* parent) {
        frmScreening window(context, db, parent);
        QTimer::singleShot(0, &window, [&] {
            window.findChild<QDoubleSpinBox*>(QStringLiteral("txtDilution"))->setValue(2.5);
            window.findChild<QLineEdit*>(QStringLiteral("txtInflow"))
                ->setText(QStringLiteral("3.5"));
            runAndWait(window);
            QTableView* g = grid(window);
            // The last successful row after sorting, so that the row is not the first pair.
            g->sortByColumn(TotalRemovedColumn, Qt::AscendingOrder);
            int row = rows(g) - 1;
            chosenChemical = text(g, row, 0);
            chosenPlant = text(g, row, 1);
            rowTotal = text(g, row, TotalRemovedColumn);
            rowReceiving = text(g, row, ReceivingColumn);
            EXPECT_TRUE(window.useRow(row));
        });
        window.exec();
        return window.pairTaken();
    };
    // The inflow dialog confirms the run's inflow, which the simulation took with the pair.
    openers.chemInflow = [&](QWidget*) {
        EXPECT_EQ(state.Totals.InflowChemConc_gm3, 3.5f);
        return true;
    };
    frmMain main(context, openers);
    main.show();
    main.findChild<QPushButton*>(QStringLiteral("cmdScreening"))->click();

    EXPECT_EQ(state.Chemical.Name, chosenChemical.toStdString());
    EXPECT_EQ(state.Plant.Name, chosenPlant.toStdString());
    EXPECT_EQ(state.Dialogs.AcceptedChemical.Name, chosenChemical.toStdString());
    EXPECT_EQ(state.General.PlantTableCopy.Name, chosenPlant.toStdString());
    // A new ID is proposed for the pair, and the row's dilution comes along.
    const std::string proposed =
        (chosenChemical + QStringLiteral(" in ") + chosenPlant).toStdString();
    EXPECT_EQ(state.General.SimID, proposed);
    EXPECT_EQ(state.Dialogs.RememberedSimID, proposed);
    EXPECT_EQ(state.Dilution, 2.5f);
    // The run's inflow too: the row's figures were computed at it.
    EXPECT_EQ(state.Totals.InflowChemConc_gm3, 3.5f);
    EXPECT_TRUE(main.findChild<QLabel*>(QStringLiteral("imgCheck(0)"))->isVisible());
    EXPECT_TRUE(main.findChild<QLabel*>(QStringLiteral("imgCheck(1)"))->isVisible());
    auto* inflow = main.findChild<QPushButton*>(QStringLiteral("cmdChemInflow"));
    ASSERT_TRUE(inflow->isEnabled());
    inflow->click();
    main.findChild<QPushButton*>(QStringLiteral("cmdCompute"))->click();
    ASSERT_TRUE(main.findChild<QPushButton*>(QStringLiteral("cmdResults"))->isEnabled());
    EXPECT_EQ(NumberText::FormatForDisplay(state.Plant.TotalLosses_pct), rowTotal);
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lblFigure(3)"))->text(),
              rowReceiving + QStringLiteral(" \u00B5g/L"));
    EXPECT_TRUE(shown.empty());
}

} // namespace
