// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AssessmentText.h"
#include "shell/FileChoice.h"
#include "shell/frmMain.h"
#include "tests/shell/ui_support.h"
#include "tests/support/SampleSimulations.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The buttons whose enabled state the order of work decides.
const char* const Buttons[] = {"cmdSimID",    "cmdChemProp",  "cmdTreatProp",   "cmdChemInflow",
                               "cmdCompute",  "cmdChemParam", "cmdTreatParam",  "cmdResults",
                               "cmdDiagrams", "cmdCharts",    "cmdUncertainty", "cmdPrintSim",
                               "cmdSaveSim",  "cmdNewSim",    "cmdScreening",   "cmdCalcs",
                               "cmdHelp",     "cmdQuit",      "cmdAbout"};

const std::string Always = "cmdNewSim cmdScreening cmdCalcs cmdHelp cmdQuit cmdAbout";
const std::string Outputs = "cmdChemParam cmdTreatParam cmdResults cmdDiagrams cmdCharts "
                            "cmdUncertainty cmdPrintSim cmdSaveSim ";

// A chemical and a one-tank plant that the model computes.
void fillComputableRecords(SimulationState& s)
{
    s.Chemical = Samples::typeTwoChemical();
    s.Plant = Samples::onePrimaryTank();
    s.Totals.InflowChemConc_gm3 = 1;
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        auto step = [this](const char* name) {
            return [this, name](QWidget*) {
                ++calls[name];
                return stepAnswer;
            };
        };
        auto view = [this](const char* name) { return [this, name](QWidget*) { ++calls[name]; }; };
        openers.simID = step("simID");
        openers.chemProp = step("chemProp");
        openers.treatProp = step("treatProp");
        openers.chemInflow = step("chemInflow");
        openers.chemParam = view("chemParam");
        openers.treatParam = view("treatParam");
        openers.results = view("results");
        openers.diagrams = view("diagrams");
        openers.charts = view("charts");
        openers.printSim = view("printSim");
        openers.uncertainty = view("uncertainty");
        openers.screening = [this](QWidget*) {
            ++calls["screening"];
            return screeningHandsOver;
        };
        openers.compare = [this](QWidget*, bool withCurrent) {
            ++calls["compare"];
            compareWithCurrent.push_back(withCurrent);
        };
        openers.askSavePath = [this](QWidget*, const QString& proposed) {
            proposedPaths.push_back(proposed);
            return chosenPath;
        };
        openers.saveSimulation = [this](const QString& path, bool utf8) {
            writtenPaths.push_back(path);
            writtenUtf8.push_back(utf8);
            return saveFailure.isEmpty() ? QResult<>() : QFailure(saveFailure);
        };
        window = std::make_unique<frmMain>(t.context, openers);
        window->show();
    }

    QPushButton* button(const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLabel* label(const char* name)
    {
        return window->findChild<QLabel*>(QString::fromLatin1(name));
    }
    void click(const char* name) { button(name)->click(); }

    // The enabled buttons in a fixed order, the always-enabled ones left out.
    std::string enabled()
    {
        std::string list;
        for (const char* name : Buttons) {
            if (button(name)->isEnabled() && Always.find(name) == std::string::npos)
                list += std::string(name) + " ";
        }
        return list;
    }
    std::string focus() { return window->focusWidget()->objectName().toStdString(); }

    void confirmAllSteps()
    {
        fillComputableRecords(t.state);
        for (const char* name : {"cmdSimID", "cmdChemProp", "cmdTreatProp", "cmdChemInflow"})
            click(name);
    }

    TestContext t;
    MainWindowOpeners openers;
    std::unique_ptr<frmMain> window;
    std::map<std::string, int> calls;
    bool stepAnswer = true;
    bool screeningHandsOver = false;
    QString chosenPath;
    QString saveFailure;
    std::vector<QString> proposedPaths, writtenPaths;
    std::vector<bool> writtenUtf8;
    std::vector<bool> compareWithCurrent;
};

TEST_F(MainWindowTest, StepsEnableOneAfterAnotherAndComputeEnablesTheOutputs)
{
    for (const char* name : Buttons) {
        if (Always.find(name) != std::string::npos) {
            EXPECT_TRUE(button(name)->isEnabled()) << name;
        }
    }
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("frameOutput"))->isEnabled());

    struct Step {
        const char* click;
        std::string enabled;
        const char* focus;
        const char* mark; // shown by this step; "" for imgPoint's picture change
    };
    const Step steps[] = {
        {"", "cmdSimID ", "cmdSimID", nullptr},
        {"cmdSimID", "cmdSimID cmdChemProp ", "cmdChemProp", ""},
        {"cmdChemProp", "cmdSimID cmdChemProp cmdTreatProp ", "cmdTreatProp", "imgCheck(0)"},
        {"cmdTreatProp", "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow ", "cmdChemInflow",
         "imgCheck(1)"},
        {"cmdChemInflow", "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow cmdCompute ",
         "cmdCompute", "imgCheck(2)"},
        {"cmdCompute", "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow cmdCompute " + Outputs,
         "cmdChemParam", nullptr},
    };
    const QPixmap pointer = label("imgPoint")->pixmap();
    fillComputableRecords(t.state);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        if (*s.click)
            click(s.click);
        EXPECT_EQ(enabled(), s.enabled);
        EXPECT_EQ(focus(), s.focus);
        if (s.mark && *s.mark) {
            EXPECT_TRUE(label(s.mark)->isVisible());
        }
        if (s.mark && !*s.mark) {
            EXPECT_NE(label("imgPoint")->pixmap().toImage(), pointer.toImage());
        }
    }
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("frameOutput"))->isEnabled());
    EXPECT_TRUE(t.shown.empty());
}

TEST_F(MainWindowTest, CancelledStepChangesNothingAndReopeningAStepDisablesTheOutputs)
{
    stepAnswer = false;
    click("cmdSimID");
    EXPECT_EQ(enabled(), "cmdSimID ");
    EXPECT_FALSE(label("imgCheck(0)")->isVisible());

    stepAnswer = true;
    confirmAllSteps();
    click("cmdCompute");
    const std::string all = "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow cmdCompute ";
    ASSERT_EQ(enabled(), all + Outputs);

    // Going back to a step, even when cancelled, leaves Ready: Compute stays, outputs go.
    stepAnswer = false;
    click("cmdChemProp");
    EXPECT_EQ(enabled(), all);
    EXPECT_EQ(calls["chemProp"], 2);
    click("cmdCompute");
    EXPECT_EQ(enabled(), all + Outputs);
}

TEST_F(MainWindowTest, ComputeStampsDateAndTimeAndGivesTheSameResultsTwice)
{
    confirmAllSteps();
    click("cmdCompute");
    const float effluent = t.state.Totals.Effluent_gh;
    EXPECT_GT(effluent, 0.0f);
    EXPECT_LT(effluent, 100.0f); // 1 g/m3 in 100 m3/h
    const QDate today = QDate::currentDate();
    EXPECT_EQ(static_cast<int>(t.state.General.SimDate.year()), today.year());
    EXPECT_EQ(static_cast<unsigned>(t.state.General.SimDate.day()),
              static_cast<unsigned>(today.day()));
    EXPECT_EQ(t.state.General.SimTime.size(), 8u); // hh:mm:ss
    t.state.General.SimTime.clear();
    click("cmdCompute");
    EXPECT_EQ(t.state.Totals.Effluent_gh, effluent);
    EXPECT_FALSE(t.state.General.SimTime.empty());
}

TEST_F(MainWindowTest, AComputationThatCannotFinishIsReportedAndKeepsTheOutputsOff)
{
    confirmAllSteps();
    t.state.Plant.InfluentFlow = 0; // nothing flows through the plant
    t.state.Plant.Tanks[0].Area = 0;
    click("cmdCompute");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].style, StyleCodeWarning);
    EXPECT_FALSE(t.shown[0].text.isEmpty());
    EXPECT_FALSE(button("cmdChemParam")->isEnabled());
    EXPECT_FALSE(button("cmdSaveSim")->isEnabled());
    EXPECT_TRUE(button("cmdCompute")->isEnabled());
}

TEST_F(MainWindowTest, NewSimulationWithOkStartsOverAndClearsWhatTheDialogsRemember)
{
    confirmAllSteps();
    click("cmdCompute");
    DialogMemory& memory = t.state.Dialogs;
    memory.RememberedSimID = "Run 1";
    memory.RememberedComments = "c";
    memory.RememberedInflow = 3;
    memory.AcceptedChemical.Name = "Toluene";
    memory.AcceptedPlant.Name = "Plant";
    t.state.General.WorkingChemical.Name = "Toluene";
    t.state.General.PlantTableCopy.Name = "Plant";
    t.state.General.PlantTableCopy.Tanks[0].Type = TankAeration;

    t.answer = AnswerCancel;
    click("cmdNewSim");
    EXPECT_EQ(t.state.General.LastAnswer, AnswerCancel);
    EXPECT_EQ(enabled(), "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow cmdCompute " + Outputs);
    EXPECT_EQ(memory.RememberedSimID, "Run 1");
    EXPECT_EQ(focus(), "cmdNewSim");

    t.answer = AnswerOK;
    click("cmdNewSim");
    ASSERT_EQ(t.shown.size(), 2u);
    EXPECT_EQ(t.shown[1].title, QStringLiteral("New Simulation"));
    EXPECT_EQ(t.shown[1].text,
              QStringLiteral("'New Simulation' clears all entries. Restart Simulation?"));
    EXPECT_EQ(t.shown[1].style, StyleCodeQuestion);
    EXPECT_EQ(enabled(), "cmdSimID ");
    EXPECT_EQ(focus(), "cmdSimID");
    for (const char* mark : {"imgCheck(0)", "imgCheck(1)", "imgCheck(2)"})
        EXPECT_FALSE(label(mark)->isVisible()) << mark;
    EXPECT_TRUE(memory.RememberedSimID.empty());
    EXPECT_TRUE(memory.RememberedComments.empty());
    EXPECT_EQ(memory.RememberedInflow, 0.0f);
    EXPECT_TRUE(memory.AcceptedChemical.Name.empty());
    EXPECT_TRUE(memory.AcceptedPlant.Name.empty());
    EXPECT_TRUE(t.state.General.WorkingChemical.Name.empty());
    EXPECT_EQ(t.state.General.PlantTableCopy.Tanks[0].Type, TankNotInUse);
    // The simulation's own records stay.
    EXPECT_EQ(t.state.Chemical.Name, "Type two");
    EXPECT_EQ(t.state.Totals.InflowChemConc_gm3, 1.0f);
}

TEST_F(MainWindowTest, SaveWritesEveryNameAsACsvFileAndSaysWhere)
{
    confirmAllSteps();
    click("cmdCompute");
    // Before any file is chosen, the user's documents (or home) folder, never the program's.
    const QString dir = FileChoice::startFolder(t.context) + QLatin1Char('/');
    ASSERT_NE(dir, QStringLiteral(FENDRA_APP_DIR) + QLatin1Char('/'));
    struct Case {
        const char* simId;
        const char* chosen;   // "" = the dialog was cancelled
        const char* proposed; // in the folder of the last file chosen, {start} at first
        const char* written;  // "" = nothing written
    };
    const Case cases[] = {
        {"", "", "{start}default_filename.csv", ""},
        {"   ", "/tmp/a.csv", "{start}default_filename.csv", "/tmp/a.csv"},
        {"Run 1", "/tmp/Run 1.CSV", "/tmp/Run 1.csv", "/tmp/Run 1.CSV"},
        {"Run 1", "/tmp/b.Csv", "/tmp/Run 1.csv", "/tmp/b.Csv"},
        {"Run 1", "/tmp/run.txt", "/tmp/Run 1.csv", "/tmp/run.txt.csv"},
        {"Run 1", "/tmp/b.csvx", "/tmp/Run 1.csv", "/tmp/b.csvx.csv"},
        {"Run 1", "/tmp/run.", "/tmp/Run 1.csv", "/tmp/run.csv"},
        {"a/b:c", "", "/tmp/a_b_c.csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        proposedPaths.clear();
        writtenPaths.clear();
        t.state.General.SimID = c.simId;
        chosenPath = QString::fromLatin1(c.chosen);
        button("cmdSaveSim")->setFocus();
        click("cmdSaveSim");
        ASSERT_EQ(proposedPaths.size(), 1u);
        QString proposed = QString::fromLatin1(c.proposed);
        proposed.replace(QStringLiteral("{start}"), dir);
        EXPECT_EQ(proposedPaths[0], proposed);
        const QString written = QString::fromLatin1(c.written);
        if (written.isEmpty()) {
            EXPECT_TRUE(writtenPaths.empty());
            EXPECT_EQ(focus(), "cmdSaveSim");
        } else {
            EXPECT_EQ(writtenPaths, std::vector<QString>{written});
            EXPECT_EQ(focus(), "cmdAbout");
            EXPECT_EQ(window->statusBar()->currentMessage(),
                      QStringLiteral("Simulation data written to ") + written);
        }
    }
    EXPECT_TRUE(t.shown.empty());

    saveFailure = QStringLiteral("The file /tmp/x.csv could not be written.");
    chosenPath = QStringLiteral("/tmp/x.csv");
    window->statusBar()->clearMessage();
    click("cmdSaveSim");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].text, saveFailure);
    EXPECT_EQ(t.shown[0].style, StyleCodeWarning);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

// Characters the Windows-1252 file cannot hold are named before anything is written: OK writes
// the file as UTF-8, Cancel goes back and writes nothing; a text the code page holds is written
// in it without a question.
TEST_F(MainWindowTest, CharactersOutsideTheCodePageAreNamedAndUtf8IsOffered)
{
    confirmAllSteps();
    click("cmdCompute");
    chosenPath = QStringLiteral("/tmp/sim.csv");
    struct Case {
        const char* outside;
        int answer;
        std::vector<bool> written; // one entry per file written: as UTF-8?
    };
    const Case cases[] = {
        {"", AnswerOK, {false}},
        {"Î©â", AnswerOK, {true}},
        {"Î©", AnswerCancel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside);
        t.shown.clear();
        writtenUtf8.clear();
        const QString outside = QString::fromUtf8(c.outside);
        openers.simulationFileOutside1252 = [outside] { return outside; };
        window = std::make_unique<frmMain>(t.context, openers);
        window->show();
        confirmAllSteps();
        click("cmdCompute");
        t.answer = c.answer;
        click("cmdSaveSim");
        t.answer = AnswerOK;
        EXPECT_EQ(writtenUtf8, c.written);
        if (outside.isEmpty()) {
            EXPECT_TRUE(t.shown.empty());
        } else {
            ASSERT_EQ(t.shown.size(), 1u);
            EXPECT_TRUE(t.shown[0].text.contains(outside.left(1))) << t.shown[0].text.toStdString();
            EXPECT_TRUE(t.shown[0].text.contains(QStringLiteral("UTF-8")));
        }
    }
}

// After each step the window shows what the simulation holds, marking an entry that differs
// from its stored row; a 255-character name is shortened in the middle and kept whole in the
// tooltip.
TEST_F(MainWindowTest, TheSummaryShowsWhatTheSimulationHolds)
{
    QLabel* summary = label("lblSummary");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().contains(QStringLiteral("Chemical: not chosen yet")));
    fillComputableRecords(t.state);
    const std::string longName = "Hexachloro" + std::string(245, 'x');
    t.state.Chemical.Name = longName;
    t.state.General.ChemicalStored = false;
    t.state.General.PlantStored = true;
    for (const char* name : {"cmdSimID", "cmdChemProp", "cmdTreatProp", "cmdChemInflow"})
        click(name);
    const QString text = summary->text();
    EXPECT_TRUE(text.contains(QStringLiteral(" (not in database)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\u2026")));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("\nPlant: ") + QString::fromStdString(t.state.Plant.Name)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Inflow: ")));
    EXPECT_TRUE(summary->toolTip().contains(QString::fromStdString(longName)));
    EXPECT_LT(summary->sizeHint().width(), 800);
    // With the figures beside it, the strip still fits a small screen.
    EXPECT_LT(window->findChild<QWidget*>(QStringLiteral("frameSummary"))->sizeHint().width(), 780);
}

// After Compute the window shows the four figures of the computed plant at the simulation's
// dilution; a new dilution shows at once and is an unsaved change; an input step takes the
// figures away with the outputs.
TEST_F(MainWindowTest, TheFiguresFollowComputeAndTheDilution)
{
    const auto figures = [this] {
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            texts << label(QStringLiteral("lblFigure(%1)").arg(i).toLatin1().constData())->text();
        return texts;
    };
    const auto expected = [this](double dilution) {
        QStringList texts;
        for (const AssessmentText::Row& row :
             AssessmentText::Rows(modAssessment::Compute(t.state.Plant, t.state.Totals, dilution)))
            texts << row.value;
        return texts;
    };
    const QString dash = QStringLiteral("\u2014");
    // A window opened on these records counts them as saved.
    fillComputableRecords(t.state);
    window = std::make_unique<frmMain>(t.context, openers);
    window->show();
    EXPECT_EQ(figures(), QStringList({dash, dash, dash, dash}));
    confirmAllSteps();
    click("cmdCompute");
    EXPECT_EQ(figures(), expected(10));
    EXPECT_TRUE(figures()[3].endsWith(QStringLiteral(" \u00B5g/L")));

    auto* dilution = window->findChild<QDoubleSpinBox*>(QStringLiteral("txtDilution"));
    ASSERT_NE(dilution, nullptr);
    EXPECT_EQ(dilution->value(), 10);
    EXPECT_FALSE(window->changedSinceSaved());
    dilution->setValue(4);
    EXPECT_EQ(t.state.Dilution, 4.0f);
    EXPECT_EQ(figures(), expected(4));
    EXPECT_NE(figures()[3], expected(10)[3]);
    EXPECT_TRUE(window->changedSinceSaved());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("*")));
    // At least 1: the box takes no smaller value.
    dilution->setValue(0.2);
    EXPECT_EQ(t.state.Dilution, 1.0f);

    click("cmdChemProp");
    EXPECT_EQ(figures(), QStringList({dash, dash, dash, dash}));
}

// The Database window may change the stored rows of the simulation's chemical and plant: once it
// closes, the summary says again which of them equal their rows; the results stay available.
TEST_F(MainWindowTest, AfterTheDatabaseWindowTheSummaryComparesWithTheTableAgain)
{
    EXPECT_TRUE(button("cmdDatabase")->isHidden()); // no window to open
    openers.database = [this](QWidget*) { ++calls["database"]; };
    // A chemical whose row now differs is marked changed; one whose row is gone, not stored.
    const std::pair<modSimDocument::StoredState, const char*> cases[] = {
        {modSimDocument::StoredState::DiffersFromStored, " (changed, not saved)\nPlant: "},
        {modSimDocument::StoredState::NotInDatabase, " (not in database)\nPlant: "}};
    for (const auto& [state, mark] : cases) {
        openers.documentSources = [state = state] {
            modSimDocument::Sources sources;
            sources.chemical = state;
            sources.plant = modSimDocument::StoredState::SameAsStored;
            return sources;
        };
        window = std::make_unique<frmMain>(t.context, openers);
        window->show();
        confirmAllSteps();
        t.state.General.ChemicalStored = true;
        t.state.General.PlantStored = false;
        click("cmdCompute");
        ASSERT_TRUE(button("cmdResults")->isEnabled());

        calls["database"] = 0;
        click("cmdDatabase");
        EXPECT_EQ(calls["database"], 1);
        EXPECT_FALSE(t.state.General.ChemicalStored);
        EXPECT_TRUE(t.state.General.PlantStored);
        const QString text = label("lblSummary")->text();
        EXPECT_TRUE(text.contains(QString::fromLatin1(mark))) << text.toStdString();
        EXPECT_TRUE(button("cmdResults")->isEnabled());
        EXPECT_EQ(focus(), "cmdDatabase");
    }
}

// Beside the computed figures, a changed plant keeps its whole name with its mark on a screen
// with room for them, and the strip keeps its width when the figures and marks come.
TEST_F(MainWindowTest, AChangedPlantIsNamedWholeBesideTheFiguresWhereTheScreenHasRoom)
{
    openers.documentSources = [] {
        modSimDocument::Sources sources;
        sources.chemical = modSimDocument::StoredState::DiffersFromStored;
        sources.plant = modSimDocument::StoredState::DiffersFromStored;
        return sources;
    };
    window = std::make_unique<frmMain>(t.context, openers);
    window->arrangeForScreen(QStringLiteral("1366x768"));
    window->show();
    const int before = window->findChild<QFrame*>(QStringLiteral("frameSummary"))->width();
    confirmAllSteps();
    t.state.Plant.Name = "Original System";
    t.state.General.ChemicalStored = false;
    t.state.General.PlantStored = false;
    click("cmdCompute");
    ASSERT_TRUE(button("cmdResults")->isEnabled());
    const QString text = label("lblSummary")->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Plant: Original System (changed, not saved)")))
        << text.toStdString();
    EXPECT_EQ(window->findChild<QFrame*>(QStringLiteral("frameSummary"))->width(), before);
}

TEST(ProposedFileName, LongIdentifiersAreCutToAWholeCharacterThatTheFileSystemTakes)
{
    struct Case {
        std::string simId;
        const char* suffix;
        int bytes; // of the whole name in UTF-8
    };
    const std::string ae = "\xC3\xA4"; // two bytes in UTF-8
    std::string accented;
    for (int i = 0; i < 200; ++i)
        accented += ae;
    const Case cases[] = {{std::string(300, 'x'), "csv", 255},
                          {std::string(251, 'x'), "csv", 255},
                          {std::string(250, 'x'), "pdf", 254},
                          {accented, "csv", 254}}; // 125 two-byte letters and ".csv"
    for (const Case& c : cases) {
        const QString name = FileChoice::proposedName(c.simId, QString::fromLatin1(c.suffix));
        EXPECT_EQ(name.toUtf8().size(), c.bytes);
        EXPECT_TRUE(name.endsWith(QLatin1Char('.') + QString::fromLatin1(c.suffix)));
        EXPECT_TRUE(QString::fromStdString(c.simId).startsWith(name.chopped(4)));
    }
}

// A file dialog starts in the folder of the last file chosen, in a later run too (the settings
// file keeps it), while that folder exists; otherwise in the user's documents or home folder,
// never in the program's own folder, even where that may be written.
TEST(FileDialogStart, LastFolderAcrossRunsElseDocumentsNeverTheProgramFolder)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString chosen = dir.filePath(QStringLiteral("runs"));
    ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(chosen));
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    const auto inRun = [&](TestContext& run) {
        run.context.appDir = program;
        run.context.settingsFile = settings;
    };

    TestContext first;
    inRun(first);
    const QString fallback = FileChoice::startFolder(first.context);
    EXPECT_NE(fallback, program);
    EXPECT_TRUE(fallback == QDir::homePath() ||
                fallback == QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        << fallback.toStdString();
    FileChoice::rememberFolder(first.context, chosen + QStringLiteral("/Run 1.fendra"));
    EXPECT_EQ(FileChoice::startFolder(first.context), chosen);

    TestContext next; // the next start of the program
    inRun(next);
    EXPECT_EQ(FileChoice::startFolder(next.context), chosen);
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    EXPECT_EQ(FileChoice::startFolder(next.context), fallback);
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButtonAndCarriesTheUserOn)
{
    fillComputableRecords(t.state);
    // Each confirmed step hands the focus to the next step's button, so Enter goes on.
    for (const char* next : {"cmdChemProp", "cmdTreatProp", "cmdChemInflow", "cmdCompute"}) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focus(), next);
    }
    QTest::keyClick(window->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(focus(), "cmdChemParam");
    EXPECT_TRUE(button("cmdResults")->isEnabled());
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(calls["chemParam"], 1);

    // Enter with a modifier presses nothing.
    button("cmdChemProp")->setFocus();
    QTest::keyClick(window->focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(calls["chemProp"], 1);
}

TEST_F(MainWindowTest, SaveRefusesANameThatWouldDestroySomethingAndAsksAgain)
{
    confirmAllSteps();
    click("cmdCompute");
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dbFendra.mdb"));
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    const QString folder = dir.filePath(QStringLiteral("folder.csv"));
    const QString good = dir.filePath(QStringLiteral("run.csv"));
    QFile(db).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(db, link));
    ASSERT_TRUE(QDir().mkdir(folder));
    window->openers().databasePath = db;
    std::vector<QString> answers = {link, folder, good};
    window->openers().askSavePath = [&](QWidget*, const QString&) {
        const QString next = answers.front();
        answers.erase(answers.begin());
        return next;
    };
    click("cmdSaveSim");
    EXPECT_EQ(writtenPaths, std::vector<QString>{good});
    ASSERT_EQ(t.shown.size(), 2u);
    EXPECT_TRUE(t.shown[0].text.contains(QStringLiteral("is the open model database")));
    EXPECT_TRUE(t.shown[1].text.contains(QStringLiteral("is a folder, not a file")));
}

TEST_F(MainWindowTest, ViewsHandTheFocusOnWhenTheyClose)
{
    confirmAllSteps();
    click("cmdCompute");
    const std::pair<const char*, const char*> order[] = {
        {"cmdChemParam", "cmdTreatParam"}, {"cmdTreatParam", "cmdResults"},
        {"cmdResults", "cmdDiagrams"},     {"cmdDiagrams", "cmdCharts"},
        {"cmdCharts", "cmdCalcs"},         {"cmdPrintSim", "cmdSaveSim"}};
    for (const auto& [from, to] : order) {
        click(from);
        EXPECT_EQ(focus(), to) << from;
    }
    EXPECT_EQ(calls["charts"], 1);
    EXPECT_EQ(calls["printSim"], 1);
}

// Tab runs as the window reads: the steps, Compute, the views, the tool column from top to
// bottom and the dilution below, then back to the first step; the status line's first message
// moves no button.
TEST_F(MainWindowTest, TabFollowsTheLayoutAndTheStatusLineMovesNothing)
{
    confirmAllSteps();
    click("cmdCompute");
    QApplication::setActiveWindow(window.get());
    button("cmdSimID")->setFocus();
    const std::vector<std::string> expected = {
        "cmdChemProp",   "cmdTreatProp", "cmdChemInflow", "cmdCompute",   "cmdChemParam",
        "cmdTreatParam", "cmdResults",   "cmdDiagrams",   "cmdCharts",    "cmdUncertainty",
        "cmdCompare",    "cmdCalcs",     "cmdNewSim",     "cmdOpenSim",   "cmdSaveDoc",
        "cmdSaveDocAs",  "cmdPrintSim",  "cmdSaveSim",    "cmdScreening", "cmdCompareTools",
        "cmdHelp",       "cmdQuit",      "cmdAbout",      "txtDilution",  "cmdSimID"};
    std::vector<std::string> met;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        met.push_back(focus());
    }
    EXPECT_EQ(met, expected);

    const QPoint before = button("cmdSimID")->mapTo(window.get(), QPoint());
    FileChoice::announce(window.get(), QStringLiteral("Simulation saved to /tmp/a.fendra"));
    QApplication::processEvents();
    EXPECT_EQ(button("cmdSimID")->mapTo(window.get(), QPoint()), before);
}

TEST_F(MainWindowTest, HelpDisplayAndQuit)
{
    click("cmdHelp");
    click("cmdCalcs");
    EXPECT_EQ(t.helpTopics, (std::vector<int>{10, 20}));

    t.answer = AnswerCancel;
    click("cmdQuit");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].title, QStringLiteral("Program Exit"));
    EXPECT_EQ(t.shown[0].text, QStringLiteral("Do you wish to exit the Fendra Program?"));
    EXPECT_TRUE(window->isVisible());
    t.answer = AnswerOK;
    click("cmdQuit");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ScreeningHandOverMarksBothStepsAsTheirDialogsWould)
{
    const std::string all = "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow cmdCompute ";
    struct Case {
        bool computedBefore;
        bool handsOver;
        std::string enabled;
        const char* focus;
    };
    const Case cases[] = {
        // Closed without a pair: nothing changes.
        {false, false, "cmdSimID ", "cmdScreening"},
        // A pair before any step: both steps marked, the inflow step is next.
        {false, true, "cmdSimID cmdChemProp cmdTreatProp cmdChemInflow ", "cmdChemInflow"},
        // After Compute: the outputs go, the confirmed inflow keeps Compute open.
        {true, true, all, "cmdChemInflow"},
        {true, false, all + Outputs, "cmdScreening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        TestContext fresh;
        window = std::make_unique<frmMain>(fresh.context, openers);
        window->show();
        if (c.computedBefore) {
            fillComputableRecords(fresh.state);
            for (const char* name :
                 {"cmdSimID", "cmdChemProp", "cmdTreatProp", "cmdChemInflow", "cmdCompute"})
                click(name);
        }
        screeningHandsOver = c.handsOver;
        click("cmdScreening");
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(focus(), c.focus);
        EXPECT_EQ(label("imgCheck(0)")->isVisible(), c.handsOver || c.computedBefore);
        EXPECT_EQ(label("imgCheck(1)")->isVisible(), c.handsOver || c.computedBefore);
        EXPECT_EQ(label("imgCheck(2)")->isVisible(), c.computedBefore);
        if (button("cmdUncertainty")->isEnabled())
            click("cmdUncertainty");
        window.reset(); // before the context it refers to
    }
    EXPECT_EQ(calls["screening"], 4);
    EXPECT_EQ(calls["uncertainty"], 1);
}

// Compare in Simulation Tools opens at any time, MODEL OUTPUT's once the simulation is computed;
// the current simulation takes part only then, and again not once an input dialog has opened.
TEST_F(MainWindowTest, CompareTakesTheCurrentSimulationOnlyWhenItIsComputed)
{
    EXPECT_FALSE(button("cmdCompare")->isEnabled());
    EXPECT_TRUE(button("cmdCompareTools")->isEnabled());
    click("cmdCompareTools");
    confirmAllSteps();
    click("cmdCompute");
    ASSERT_TRUE(button("cmdCompare")->isEnabled());
    click("cmdCompare");
    click("cmdCompareTools");
    click("cmdChemInflow"); // the results no longer match the inputs
    click("cmdCompareTools");
    EXPECT_FALSE(button("cmdCompare")->isEnabled());
    EXPECT_EQ(compareWithCurrent, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(focus(), "cmdCompareTools");
}

TEST_F(MainWindowTest, AccessKeysAreUnique)
{
    std::map<QChar, QString> keys;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= b->text().size())
            continue;
        const QChar key = b->text().at(amp + 1).toLower();
        EXPECT_TRUE(keys.emplace(key, b->objectName()).second)
            << b->objectName().toStdString() << " repeats the key of " << keys[key].toStdString();
    }
    EXPECT_EQ(keys.count(QLatin1Char('u')), 1u);
    EXPECT_EQ(keys.count(QLatin1Char('r')), 1u);
}

TEST(MainWindowArrangement, EveryDesktopSizeFitsAndKeepsTheGroupsInTheirOrder)
{
    for (const char* size :
         {"640x480", "800x600", "1024x768", "1152x864", "1280x1024", "1920x1080"}) {
        SCOPED_TRACE(size);
        const QString text = QString::fromLatin1(size);
        const QSize desktop(text.section(QLatin1Char('x'), 0, 0).toInt(),
                            text.section(QLatin1Char('x'), 1, 1).toInt());
        TestContext t;
        MainWindowOpeners openers; // with the analysis, Compare and Database windows
        openers.uncertainty = [](QWidget*) {};
        openers.screening = [](QWidget*) { return false; };
        openers.compare = [](QWidget*, bool) {};
        openers.database = [](QWidget*) {};
        frmMain window(t.context, openers);
        window.arrangeForScreen(text);
        // Room is left for the window frame and a task bar.
        EXPECT_LE(window.minimumSizeHint().width(), desktop.width());
        EXPECT_LE(window.minimumSizeHint().height(), desktop.height() - 60);
        window.resize(desktop - QSize(0, 60));
        window.show();
        auto geometry = [&](const char* name) {
            const QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
            return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
        };
        const QRect input = geometry("frameInput"), compute = geometry("cmdCompute"),
                    output = geometry("frameOutput"), calcs = geometry("frameCalcs"),
                    sim = geometry("frameSimTools"), prog = geometry("frameProgTools");
        EXPECT_LT(input.right(), compute.left());
        EXPECT_LT(compute.right(), output.left());
        EXPECT_LT(output.right(), calcs.left());
        EXPECT_LT(calcs.bottom(), sim.top());
        EXPECT_LT(sim.bottom(), prog.top());
        EXPECT_TRUE(window.rect().contains(prog));
        EXPECT_TRUE(window.rect().contains(input));
        EXPECT_TRUE(window.rect().contains(geometry("cmdScreening")));
        EXPECT_TRUE(sim.contains(geometry("cmdDatabase")));
        EXPECT_TRUE(window.rect().contains(sim));
        EXPECT_TRUE(output.contains(geometry("cmdUncertainty")));
        EXPECT_TRUE(output.contains(geometry("cmdCompare")));
        EXPECT_TRUE(sim.contains(geometry("cmdCompareTools")));
    }
}

TEST(MainWindowArrangement, AnalysisButtonsShowOnlyWithTheirWindows)
{
    TestContext t;
    frmMain window(t.context);
    window.show();
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("cmdScreening"))->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("cmdUncertainty"))->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("cmdCompare"))->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("cmdCompareTools"))->isVisible());
}

} // namespace
