// SPDX-License-Identifier: GPL-3.0-or-later
// The Uncertainty window on a computed simulation: the spreads table takes edits in place through
// the entry checks and comes back the same from its file; a run fills the summary and charts of
// the simulation's own numbers, and a cancelled run leaves them as they were.
#include "analysis/UncertaintyCharts.h"
#include "analysis/frmUncertainty.h"

#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modUncertainty.h"
#include "core/NumberText.h"
#include "model/InputFields.h"
#include "shell/GridBuilders.h"
#include "tests/support/FileFaults.h"
#include "tests/support/ui_results_simulation.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>
#include <set>

namespace {

using namespace ViewTest;

// The tests share one simulation that is already computed, and each opens its own frmUncertainty
// on that simulation's context. Message boxes are answered OK at once and their texts collected in
// shown, so a test can tell an edit taken in silence from one refused with a message. Edits go
// through typeInto, runs through runAndWait, and both then read the window's own spreads() and
// shownResult().
class UncertaintyWindow : public ::testing::Test {
protected:
    UncertaintyWindow()
    {
        sim.state.General.VersionText = "Version test";
        sim.messages.setResponder([this](const QString&, const QString& text, int) {
            shown.push_back(text);
            return AnswerOK;
        });
    }

    // The index found in spreads() also serves as the row of the grid, so the two must keep the
    // same order. An unknown field records a failure and gives -1, which a caller has to rule out
    // before indexing with it.
    int rowOf(const frmUncertainty& w, const char* field) const
    {
        for (std::size_t i = 0; i < w.spreads().size(); ++i)
            if (w.spreads()[i].field.name == field)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << field;
        return -1;
    }

    // Types text into a cell through its editor and presses Enter.
    static void typeInto(frmUncertainty& w, int row, int column, const QString& text)
    {
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("grdSpreads"));
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        // Which editor has opened tells the kind of column: the distribution column edits with a
        // combo box, the parameter columns with a line edit. Both are found by object name among
        // the grid's children.
        if (auto* box = grid->findChild<QComboBox*>(QStringLiteral("cboDistribution"))) {
            box->setCurrentText(text);
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            auto* field = grid->findChild<QLineEdit*>(QStringLiteral("txtSpreadParameter"));
            // ASSERT leaves only this helper when no editor opened; the calling test goes on and
            // fails on its own checks.
            ASSERT_NE(field, nullptr);
            field->setText(text);
            QTest::keyClick(field, Qt::Key_Return);
        }
        // The closed editor goes, so that the next edit finds its own.
        QCoreApplication::processEvents();
        // processEvents() does not carry out deletions put off with deleteLater() here, so they
        // are sent by hand. An old editor left under the grid would have the same object name and
        // could be found in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void runAndWait(frmUncertainty& w)
    {
        // run() returns while the run is still going. wait() turns the event loop until runEnded
        // arrives, or fails after 30 s.
        QSignalSpy ended(&w, &frmUncertainty::runEnded);
        ASSERT_TRUE(w.run());
        ASSERT_TRUE(ended.wait(30000));
    }

    // The windows refer to this simulation's context. They are locals of the test bodies, so they
    // are gone before the fixture destroys it.
    Simulation sim{typeOneChemical(), activatedSludge(), 2.5f};
    QTemporaryDir dir;
    std::vector<QString> shown;
};

// Two lists are the same only with the same rows in the same order. The parameters are compared
// exactly, without a tolerance, because a value written to the file has to come back as the very
// same number.
bool sameSpreads(const std::vector<modSpreads::VariedInput>& a,
                 const std::vector<modSpreads::VariedInput>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].field.name != b[i].field.name ||
            a[i].spread.distribution != b[i].spread.distribution ||
            a[i].spread.p1 != b[i].spread.p1 || a[i].spread.p2 != b[i].spread.p2)
            return false;
    return true;
}

TEST_F(UncertaintyWindow, SpreadsAreEditedThroughTheEntryChecksAndRoundTripThroughTheFile)
{
    frmUncertainty w(sim.context, QString());
    const int logKow = rowOf(w, "logKow"), mtc = rowOf(w, "MTC Liquid"),
              flow = rowOf(w, "Influent Flow"), halfLife = rowOf(w, "HalfLife_h(Aeration)");
    ASSERT_GE(std::min({logKow, mtc, flow, halfLife}), 0);
    const auto defaults = w.spreads();

    // Taken: a parameter typed in place, another distribution picked from the list.
    typeInto(w, logKow, frmUncertainty::ColP1, QStringLiteral("0.5"));
    EXPECT_EQ(w.spreads()[logKow].spread.p1, 0.5);
    typeInto(w, flow, frmUncertainty::ColDistribution, QStringLiteral("fixed"));
    EXPECT_EQ(w.spreads()[flow].spread.distribution, Analysis::Distribution::Fixed);
    EXPECT_TRUE(shown.empty());
    typeInto(w, mtc, frmUncertainty::ColDistribution, QStringLiteral("uniform"));
    ASSERT_EQ(w.spreads()[mtc].spread.distribution, Analysis::Distribution::Uniform);
    EXPECT_TRUE(w.applyEdit(mtc, frmUncertainty::ColP2, QStringLiteral("0.2")));

    // Refused, each with a message and the row as it was.
    const auto before = w.spreads();
    const struct {
        int row, column;
        const char* text;
        const char* says;
    } refused[] = {
        {logKow, frmUncertainty::ColP1, "abc", ""}, // the number grammar's own message
        {halfLife, frmUncertainty::ColP1, "0.5", "geometric standard deviation must be 1 or more"},
        {mtc, frmUncertainty::ColP1, "0.3", "low limit p1 is above the high limit p2"},
        {logKow, frmUncertainty::ColP1, "-1", "must not be negative"},
    };
    for (const auto& r : refused) {
        shown.clear();
        typeInto(w, r.row, r.column, QString::fromLatin1(r.text));
        ASSERT_EQ(shown.size(), 1u) << r.text;
        EXPECT_TRUE(shown[0].contains(QString::fromLatin1(r.says))) << shown[0].toStdString();
        if (*r.says != '\0') { // a spread refused: named as the table shows the input
            const std::string name = InputFields::ShownName(before[std::size_t(r.row)].field);
            EXPECT_TRUE(shown[0].startsWith(QString::fromStdString(name + ": ")))
                << shown[0].toStdString();
        }
        EXPECT_TRUE(sameSpreads(w.spreads(), before)) << r.text;
    }

    const QString file = dir.filePath(QStringLiteral("spreads.csv"));
    w.askSpreadsSavePath = [&](QWidget*) { return file; };
    w.askSpreadsLoadPath = [&](QWidget*) { return file; };
    ASSERT_TRUE(w.saveSpreads());
    const QString text = QString::fromUtf8(filefaults::bytesOf(file));
    EXPECT_TRUE(text.startsWith(QStringLiteral("field,distribution,p1,p2\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nlogKow,normal,0.5,\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nInfluent Flow,fixed,,\n")));

    w.restoreDefaults();
    EXPECT_TRUE(sameSpreads(w.spreads(), defaults));
    ASSERT_TRUE(w.loadSpreads());
    EXPECT_TRUE(sameSpreads(w.spreads(), before));
    EXPECT_EQ(Grids::text(w.findChild<QTableWidget*>(QStringLiteral("grdSpreads")), logKow,
                          frmUncertainty::ColP1),
              QStringLiteral("0.5"));

    // A file the command line would refuse leaves the table as it was.
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("logKow,normal,0.3\nMTC Liquid,lognormal,0.5\n");
    bad.close();
    shown.clear();
    w.restoreDefaults();
    EXPECT_FALSE(w.loadSpreads());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Line 2: "))) << shown[0].toStdString();
    EXPECT_TRUE(sameSpreads(w.spreads(), defaults));
}

TEST_F(UncertaintyWindow, RunShowsTheSimulationsSpreadAndCancelKeepsTheResultsShown)
{
    frmUncertainty w(sim.context, QString());
    w.findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("200"));
    runAndWait(w);
    const Analysis::UncertaintyResult& run = w.shownResult();
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.sampleResults.size(), 200u);

    // The deterministic column is the simulation the main window computed.
    const Analysis::ResultValues computed =
        modBatch::CollectResults(sim.state.Plant, sim.state.Totals);
    for (int r = 0; r < Analysis::ResultCount; ++r)
        EXPECT_EQ(cell(w, QStringLiteral("grdSummary"), r, 1),
                  NumberText::FormatForDisplay(computed[static_cast<std::size_t>(r)]))
            << r;
    const auto* histogram = w.findChild<UncertaintyHistogram*>(QStringLiteral("chartHistogram"));
    const std::vector<std::size_t> counts = histogram->counts();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::size_t{0}),
              200u - run.summary[0].failed);
    EXPECT_FLOAT_EQ(histogram->marked(), computed[Analysis::ResultTotalRemoved]);
    // The tornado names its inputs as the windows do, each with a label of its own.
    const auto* bars = w.findChild<TornadoChart*>(QStringLiteral("chartTornado"));
    EXPECT_FALSE(bars->inputs().isEmpty());
    EXPECT_TRUE(bars->inputs().contains(QStringLiteral("All half-lives")))
        << bars->inputs().join(u'|').toStdString();
    EXPECT_EQ(QSet<QString>(bars->labels().begin(), bars->labels().end()).size(),
              bars->inputs().size());

    // The summary copies with its headings; each chart copies its own picture.
    auto* summaryGrid = w.findChild<QTableWidget*>(QStringLiteral("grdSummary"));
    summaryGrid->setCurrentCell(Analysis::ResultTotalRemoved, 6);
    QTest::keyClick(summaryGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Result\tMedian\nTotal Removed (%)\t") +
                  cell(w, QStringLiteral("grdSummary"), Analysis::ResultTotalRemoved, 6) +
                  QStringLiteral("\n"));
    w.resize(1000, 760);
    w.show();
    auto* tornado = w.findChild<TornadoChart*>(QStringLiteral("chartTornado"));
    QGuiApplication::clipboard()->clear();
    tornado->findChild<QAction*>(QStringLiteral("actCopyImage"), Qt::FindDirectChildrenOnly)
        ->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), tornado->size() * 2);

    // The three result files and the printed pages.
    const QString summary = dir.filePath(QStringLiteral("run.csv"));
    w.askResultsPath = [&](QWidget*) { return summary; };
    w.askResultFiles = [](QWidget*, const std::array<QString, 3>&, std::uint64_t) {
        return std::optional<ResultFiles>(ResultFiles{});
    };
    ASSERT_TRUE(w.saveResults());
    EXPECT_EQ(filefaults::bytesOf(summary),
              QByteArray::fromStdString(modAnalysisCsv::SummaryCsv(run)));
    EXPECT_EQ(filefaults::bytesOf(dir.filePath(QStringLiteral("run_sensitivity.csv"))),
              QByteArray::fromStdString(modAnalysisCsv::SensitivityCsv(run)));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("run_samples.csv"))));
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    w.findPrinter = [] { return QString(); };
    w.askPdfPath = [&](QWidget*) { return pdf; };
    ASSERT_TRUE(w.print());
    EXPECT_TRUE(filefaults::bytesOf(pdf).startsWith("%PDF"));

    // A long run cancelled at once: the summary and charts stay those of the run before.
    QStringList before;
    for (int r = 0; r < Analysis::ResultCount; ++r)
        for (int c = 0; c < 10; ++c)
            before << cell(w, QStringLiteral("grdSummary"), r, c);
    w.findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("300000"));
    QSignalSpy ended(&w, &frmUncertainty::runEnded);
    ASSERT_TRUE(w.run());
    EXPECT_FALSE(w.run()); // one run at a time
    w.cancel();
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_EQ(w.shownResult().sampleResults.size(), 200u);
    QStringList after;
    for (int r = 0; r < Analysis::ResultCount; ++r)
        for (int c = 0; c < 10; ++c)
            after << cell(w, QStringLiteral("grdSummary"), r, c);
    EXPECT_EQ(after, before);
    EXPECT_EQ(histogram->counts(), counts);
    EXPECT_TRUE(label(w, QStringLiteral("lblRun")).startsWith(QStringLiteral("Cancelled")));
}

// "Keep only plausible plants" leaves the samples whose drawn plant fails a plausibility check
// out of the statistics; the window and the printed pages say how many drawn plants failed, were
// kept and left out.
TEST_F(UncertaintyWindow, KeepingOnlyPlausiblePlantsSaysHowManyWereKeptAndLeftOut)
{
    frmUncertainty w(sim.context, QString());
    w.findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("300"));
    // The primary's sludge drawn on its own: some drawn plants fail the solids balance.
    const int sludge = rowOf(w, "Sludge Conc (Tank 0)");
    ASSERT_GE(sludge, 0);
    typeInto(w, sludge, 2, QStringLiteral("normal"));
    typeInto(w, sludge, 3, QStringLiteral("0.2"));
    auto* keep = w.findChild<QCheckBox*>(QStringLiteral("chkPlausibleOnly"));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QStringLiteral("&Keep only plausible plants"));
    keep->setChecked(true);
    runAndWait(w);
    const Analysis::UncertaintyResult& run = w.shownResult();
    ASSERT_TRUE(run.finished);
    ASSERT_GT(run.implausibleSamples, 0u);
    EXPECT_EQ(run.summary[0].leftOut, run.implausibleSamples);
    const QString text = label(w, QStringLiteral("lblPlausibility"));
    EXPECT_EQ(text, QString::fromStdString(modUncertainty::PlausibilityText(run)) + u'.');
    EXPECT_TRUE(text.contains(QStringLiteral("%1 left out").arg(run.implausibleSamples)))
        << text.toStdString();
    // The histogram counts the samples kept.
    const auto* histogram = w.findChild<UncertaintyHistogram*>(QStringLiteral("chartHistogram"));
    const std::vector<std::size_t> counts = histogram->counts();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::size_t{0}),
              300u - run.implausibleSamples);

    const QString pdf = dir.filePath(QStringLiteral("kept.pdf"));
    w.findPrinter = [] { return QString(); };
    w.askPdfPath = [&](QWidget*) { return pdf; };
    ASSERT_TRUE(w.print());
    QProcess words;
    words.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(words.waitForFinished(30000));
    const QString page = QString::fromUtf8(words.readAllStandardOutput()).simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Implausible plants:")));
    EXPECT_TRUE(page.contains(QStringLiteral("keep only plausible plants: %1 kept, %2 left out")
                                  .arg(300u - run.implausibleSamples)
                                  .arg(run.implausibleSamples)))
        << page.toStdString();
}

// The tornado gives one bar per drawn factor: the half-lives a Ready Test result gives share one
// factor and take one bar, so do the biosolids fraction and outflow VSS of the aeration tank;
// each other varied input has a bar of its own.
TEST(UncertaintyCharts, TheTornadoHasOneBarPerDrawnFactor)
{
    Simulation sim{typeThreeReadyTest(), activatedSludge(), 2.5f};
    Analysis::UncertaintyInput in;
    in.chemical = sim.state.Chemical;
    in.plant = sim.state.Plant;
    in.inflowConc_gm3 = 2.5f;
    in.samples = 300;
    const Analysis::UncertaintyResult run = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(run.finished) << run.failure;
    std::size_t members = 0, factors = 0;
    std::set<int> groups;
    for (int g : run.inputGroups) {
        members += g >= 0 ? 1 : 0;
        if (g >= 0 && groups.insert(g).second)
            ++factors;
    }
    ASSERT_EQ(groups, (std::set<int>{modSpreads::HalfLifeGroup, modSpreads::MixedLiquorGroup(1)}));
    ASSERT_GE(members, 4u); // three half-lives, and the mixed liquor's two inputs
    TornadoChart tornado;
    tornado.setResult(run, Analysis::ResultBiodegradation, 1000);
    const QStringList bars = tornado.inputs();
    EXPECT_EQ(std::size_t(bars.size()), run.inputNames.size() - members + factors)
        << bars.join(u'|').toStdString();
    EXPECT_EQ(bars.count(QStringLiteral("All half-lives")), 1);
    EXPECT_EQ(bars.count(QStringLiteral("Mixed liquor, tank 2")), 1);
    for (const QString& bar : bars) {
        EXPECT_FALSE(bar.startsWith(QStringLiteral("Half-life,"))) << bar.toStdString();
        EXPECT_FALSE(bar.startsWith(QStringLiteral("Biosolids fraction, tank 2")))
            << bar.toStdString();
    }
    // The half-lives decide the biodegradation most: theirs is the longest bar.
    EXPECT_EQ(bars.value(0), QStringLiteral("All half-lives"));
    EXPECT_EQ(QSet<QString>(bars.begin(), bars.end()).size(), bars.size());
}

// Save asks which files to write, named as they will be and with the samples file's size; the
// files left out are not written, and a large samples file is written beside the window, which
// stays free while it goes, and ends as the whole file.
TEST_F(UncertaintyWindow, SaveWritesTheFilesChosenAndALargeSamplesFileBesideTheWindow)
{
    frmUncertainty w(sim.context, QString());
    w.findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("300"));
    runAndWait(w);
    const Analysis::UncertaintyResult& run = w.shownResult();
    ASSERT_TRUE(run.finished);
    QTemporaryDir dir;
    const QString summary = dir.filePath(QStringLiteral("run.csv"));
    const QString samples = dir.filePath(QStringLiteral("run_samples.csv"));
    w.askResultsPath = [&](QWidget*) { return summary; };
    std::array<QString, 3> asked;
    std::uint64_t askedBytes = 0;
    std::optional<ResultFiles> answer;
    w.askResultFiles = [&](QWidget*, const std::array<QString, 3>& names, std::uint64_t bytes) {
        asked = names;
        askedBytes = bytes;
        return answer;
    };
    EXPECT_FALSE(w.saveResults()); // the question cancelled
    EXPECT_EQ(asked, (std::array<QString, 3>{QStringLiteral("run.csv"),
                                             QStringLiteral("run_sensitivity.csv"),
                                             QStringLiteral("run_samples.csv")}));
    const auto actual = double(modAnalysisCsv::SamplesCsv(run).size());
    EXPECT_NEAR(double(askedBytes), actual, actual * 0.05);
    EXPECT_FALSE(QFile::exists(summary));

    answer = ResultFiles{false, true, false};
    ASSERT_TRUE(w.saveResults());
    EXPECT_FALSE(QFile::exists(summary));
    EXPECT_FALSE(QFile::exists(samples));
    EXPECT_EQ(filefaults::bytesOf(dir.filePath(QStringLiteral("run_sensitivity.csv"))),
              QByteArray::fromStdString(modAnalysisCsv::SensitivityCsv(run)));

    answer = ResultFiles{true, false, true};
    w.writeBesideFrom = 0;
    QSignalSpy ended(&w, &frmUncertainty::saveEnded);
    ASSERT_TRUE(w.saveResults());
    EXPECT_TRUE(w.running());
    EXPECT_FALSE(w.saveResults()); // one piece of work at a time
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(w.running());
    EXPECT_EQ(filefaults::bytesOf(samples),
              QByteArray::fromStdString(modAnalysisCsv::SamplesCsv(run)));
    EXPECT_EQ(filefaults::bytesOf(summary),
              QByteArray::fromStdString(modAnalysisCsv::SummaryCsv(run)));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled());
}

// The question proposes every file of a small run; a large samples file starts unchosen, with
// the line that says its size, and OK needs one file at least.
TEST(ResultFilesQuestion, ALargeSamplesFileIsNotProposed)
{
    const std::array<QString, 3> names = {QStringLiteral("a.csv"), QStringLiteral("a_s.csv"),
                                          QStringLiteral("a_samples.csv")};
    frmResultFiles small(names, 12000, 60);
    EXPECT_TRUE(small.chosen().samples);
    EXPECT_EQ(small.findChild<QLabel*>(QStringLiteral("lblSamplesSize")), nullptr);
    frmResultFiles large(names, std::uint64_t(1140) * 1000 * 1000, 5000000);
    EXPECT_TRUE(large.chosen().summary && large.chosen().sensitivity);
    EXPECT_FALSE(large.chosen().samples);
    const auto* size = large.findChild<QLabel*>(QStringLiteral("lblSamplesSize"));
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(size->text().contains(QStringLiteral("1.1 GB"))) << size->text().toStdString();
    for (const char* box : {"chkSummary", "chkSensitivity"})
        large.findChild<QCheckBox*>(QLatin1String(box))->setChecked(false);
    EXPECT_FALSE(large.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
}

// Each kind of chemical, a Ready Test one included (its derived half-lives vary), starts from the
// simulation the main window computed.
TEST(UncertaintyCharts, ShortenedLabelsStayDistinct)
{
    // Each pair shares its beginning. Cut plainly after 8 characters, both half-lives would read
    // "Half-lif", and the two tanks differ only near the end, so the shortening has to keep the
    // part that tells them apart.
    const QStringList names = {QStringLiteral("Half-life, aeration (h)"),
                               QStringLiteral("Half-life, settling (h)"),
                               QStringLiteral("Outflow VSS concentration, tank 1 (g/m\u00B3)"),
                               QStringLiteral("Outflow VSS concentration, tank 2 (g/m\u00B3)")};
    // Widths are given in average characters of the default font, so the test does not depend on
    // which font is installed.
    const QFontMetricsF metrics{QFont()};
    for (const int characters : {4, 8, 12, 20}) {
        SCOPED_TRACE(characters);
        const QStringList labels = UncertaintyCharts::distinctLabels(
            names, metrics, characters * metrics.averageCharWidth());
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), names.size())
            << labels.join(u'|').toStdString();
    }
    // With room for 1000 characters nothing needs shortening, and the names come back unchanged
    // and in order.
    EXPECT_EQ(UncertaintyCharts::distinctLabels(names, metrics, 1000 * metrics.averageCharWidth()),
              names);
}

TEST(UncertaintyDeterministic, IsTheComputedSimulationForEveryKindOfChemical)
{
    const struct {
        const char* kind;
        ChemicalRecord chemical;
    } cases[] = {{"type 1", typeOneChemical()},
                 {"type 2", typeTwoChemical()},
                 {"Ready Test", typeThreeReadyTest()}};
    for (const auto& c : cases) {
        Simulation sim(c.chemical, activatedSludge());
        frmUncertainty w(sim.context, QString());
        w.findChild<QLineEdit*>(QStringLiteral("txtSamples"))->setText(QStringLiteral("20"));
        // The same steps as the fixture's runAndWait, which a plain TEST cannot reach.
        QSignalSpy ended(&w, &frmUncertainty::runEnded);
        ASSERT_TRUE(w.run());
        ASSERT_TRUE(ended.wait(30000));
        ASSERT_TRUE(w.shownResult().finished) << c.kind;
        const Analysis::ResultValues computed =
            modBatch::CollectResults(sim.state.Plant, sim.state.Totals);
        // Compared without a tolerance: the deterministic value must be the very number the
        // simulation gave, not one close to it.
        for (int r = 0; r < Analysis::ResultCount; ++r)
            EXPECT_EQ(w.shownResult().summary[static_cast<std::size_t>(r)].deterministic,
                      computed[static_cast<std::size_t>(r)])
                << c.kind << " result " << r;
    }
}

// A simulation whose chemical breaks the entry rules is refused by its name and field, as a
// stored row would be, and nothing runs.
TEST_F(UncertaintyWindow, ARecordThatBreaksTheEntryRulesIsRefusedByNameAndField)
{
    sim.state.Chemical.logKow = 20;
    frmUncertainty w(sim.context, QString());
    EXPECT_FALSE(w.run());
    EXPECT_FALSE(w.running());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("The chemical \"Naphthalene-like\" cannot be computed: The "
                                       "log Kow is 20; it must be from -3 to 12."));
}

} // namespace
