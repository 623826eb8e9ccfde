// SPDX-License-Identifier: GPL-3.0-or-later
// The Measurements window on a copy of the shipped database with the shipped synthetic files:
// every row computed and charted, a pair fitted, the fit stored through the confirmation, and a
// refused file named by its line.
#include "analysis/MeasurementsChart.h"
#include "analysis/frmMeasurements.h"
#include "chemicals/ChemTableEntry.h"
#include "shell/AppContext.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "tests/support/DbTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Examples = QStringLiteral(FENDRA_APP_DIR "/Examples/");

class MeasurementsWindow : public ::testing::Test {
protected:
    MeasurementsWindow()
    {
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        dbtest::makeSampleDatabase(path);
        EXPECT_TRUE(db.open(path).ok());
        messages.setResponder([this](const QString&, const QString& text, int) {
            shown.push_back(text);
            return AnswerOK;
        });
    }
    static void waitFor(frmMeasurements& w, const std::function<bool()>& start)
    {
        QSignalSpy ended(&w, &frmMeasurements::workEnded);
        ASSERT_TRUE(start());
        ASSERT_TRUE(ended.wait(20000));
    }

    QTemporaryDir dir;
    ModelDatabase db;
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    std::vector<QString> shown;
};

} // namespace

TEST_F(MeasurementsWindow, RowsAreComputedAndChartedAndAFitIsStoredThroughTheConfirmation)
{
    frmMeasurements w(context, db);
    waitFor(w, [&] { return w.openFile(Examples + QStringLiteral("synthetic-validation.csv")); });
    ASSERT_EQ(w.rowsGrid()->rowCount(), 24);
    EXPECT_EQ(w.validation().overall.n, 24u);
    EXPECT_EQ(w.chart()->points().size(), 24);
    EXPECT_TRUE(w.findChild<QPlainTextEdit*>(QStringLiteral("txtSummary"))
                    ->toPlainText()
                    .contains(QStringLiteral("rows computed: 24")));

    waitFor(w, [&] {
        return w.openFile(Examples + QStringLiteral("synthetic-campaign-ibuprofen.csv"));
    });
    ASSERT_EQ(w.pairs()->count(), 1);
    waitFor(w, [&] { return w.fit(); });
    ASSERT_TRUE(w.fitResult() && w.fitResult()->pooled);
    // The file was made with the half-lives times 2.5 (removals to three decimals).
    EXPECT_NEAR(w.fitResult()->factor.value, 2.5, 1e-3);
    EXPECT_EQ(w.fitGrid()->rowCount(), 3);

    // The page: the summary of the rows shown and the fit.
    const QString pdf = dir.filePath(QStringLiteral("validation.pdf"));
    w.findPrinter = [] { return QString(); };
    w.askPdfPath = [&](QWidget*) { return pdf; };
    ASSERT_TRUE(w.print()) << (shown.empty() ? std::string() : shown.back().toStdString());
    QProcess words;
    words.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(words.waitForFinished(30000));
    const QString page = QString::fromUtf8(words.readAllStandardOutput());
    for (const char* expected : {"VALIDATION AGAINST MEASUREMENTS", "rows computed: 3",
                                 "Fit of Ibuprofen at Original System", "Pooled factor F"})
        EXPECT_TRUE(page.contains(QLatin1String(expected))) << expected;

    // The simulation's chemical, which Chemical Properties opens on, is left as it was whether
    // the fit is stored or the confirmation cancelled.
    state.General.WorkingChemical =
        modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
    const auto simulationChemicalKept = [&] {
        EXPECT_EQ(state.General.WorkingChemical.Name, "Toluene");
        EXPECT_EQ(state.General.WorkingChemical.HalfLife_h,
                  modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value().HalfLife_h);
    };
    int confirmations = 0;
    const char* answer = "cmdDB_Canc";
    w.askChemicalName = [](QWidget*, const QString&) { return QStringLiteral("Ibuprofen fitted"); };
    w.openWindow = [&](QDialog& window) {
        if (auto* confirm = qobject_cast<frmConfirmChem*>(&window)) {
            ++confirmations;
            EXPECT_EQ(confirm->findChild<QLabel*>(QStringLiteral("lblChemName"))->text(),
                      QStringLiteral("Ibuprofen fitted"));
            confirm->findChild<QPushButton*>(QLatin1String(answer))->click();
        }
        return window.result();
    };
    EXPECT_FALSE(w.storeAsChemical());
    simulationChemicalKept();
    answer = "cmdDB_OK";
    ASSERT_TRUE(w.storeAsChemical());
    EXPECT_EQ(confirmations, 2);
    simulationChemicalKept();
    const ChemicalRecord stored =
        modDBChemOps::LoadChemical(db, QStringLiteral("Ibuprofen fitted")).value();
    EXPECT_NEAR(stored.HalfLife_h[TankAeration], 2.5f, 1e-3);
    EXPECT_EQ(stored.SourceHalfLife.rfind("fitted to 3 samples at Original System (synthetic", 0),
              0u)
        << stored.SourceHalfLife;
}

// Copy gives what the saved file holds: the numbers at their full precision, not the three
// digits shown, and a text as it came, not its one-line display form.
TEST_F(MeasurementsWindow, CopyGivesTheNumbersAndTextsOfTheSavedFile)
{
    const QString file = dir.filePath(QStringLiteral("m.csv"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("chemical,plant,sample,removal_pct\n"
              "Toluene,Original System,zw\xE2\x80\x8Bsp,81.234567\n");
    out.close();
    frmMeasurements w(context, db);
    waitFor(w, [&] { return w.openFile(file); });
    ASSERT_EQ(w.rowsGrid()->rowCount(), 1);
    EXPECT_EQ(w.rowsGrid()->item(0, 4)->text(), QStringLiteral("81.2"));
    w.copyTable();
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    const QStringList cells = lines[1].split(u'\t');
    ASSERT_GE(cells.size(), 6);
    EXPECT_EQ(cells[3], QStringLiteral("zw\u200Bsp"));
    EXPECT_EQ(cells[4], QStringLiteral("81.23457"));
    // Seven significant digits, as the saved file writes them, against the three shown.
    EXPECT_NEAR(cells[5].toDouble(), w.validation().predictions[0].predicted_pct, 1e-4)
        << cells[5].toStdString();
}

TEST_F(MeasurementsWindow, ARefusedFileIsNamedByItsLineAndNothingIsComputed)
{
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("chemical,plant,removal_pct\nIbuprofen,Original System,50\n"
               "Ibuprofen,Nowhere,40\n");
    file.close();
    frmMeasurements w(context, db);
    EXPECT_FALSE(w.openFile(path));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("line 3, column \"plant\"")))
        << shown[0].toStdString();
    EXPECT_EQ(w.rowsGrid()->rowCount(), 0);
    EXPECT_FALSE(w.running());
    w.findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
    EXPECT_EQ(state.General.HelpTopic, 53);
}
