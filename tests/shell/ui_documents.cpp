// SPDX-License-Identifier: GPL-3.0-or-later
// Simulation documents in the main window: Save Simulation and Open Simulation, the document's
// name and the changed mark in the title, the questions before unsaved changes are dropped, the
// recent documents and the dialogs that show the opened values.

#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "documents/modSimDocument.h"
#include "model/modSimulationInputs.h"
#include "shell/frmChemInflow.h"
#include "shell/frmMain.h"
#include "shell/frmSimID.h"
#include "tests/shell/ui_support.h"
#include "tests/support/SampleSimulations.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString Changed = QStringLiteral(
    "The simulation has changed since it was last saved; the changes will be lost.\r\n");
const QString SaveChanges =
    QStringLiteral("The simulation has changed since it was last saved.\r\nDo you want to save "
                   "the changes before you exit the Fendra Program?");

class MainWindowDocuments : public ::testing::Test {
protected:
    MainWindowDocuments()
    {
        // The input steps confirm what the test put into the records.
        for (auto* step :
             {&openers.simID, &openers.chemProp, &openers.treatProp, &openers.chemInflow})
            *step = [](QWidget*) { return true; };
        openers.askOpenPath = [this](QWidget*, const QString&) {
            ++openDialogs;
            return openPath;
        };
        openers.askDocumentPath = [this](QWidget*, const QString& proposed) {
            proposedPaths.push_back(proposed);
            return savePath;
        };
        openers.documentSources = [] {
            return modSimDocument::Sources{QStringLiteral("/data/dbFendra.mdb"),
                                           modSimDocument::StoredState::SameAsStored,
                                           modSimDocument::StoredState::DiffersFromStored};
        };
        openers.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        makeWindow();
    }

    void makeWindow()
    {
        window = std::make_unique<frmMain>(t.context, openers);
        window->show();
    }

    QPushButton* button(const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void click(const char* name) { button(name)->click(); }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString writeText(const char* name, const QByteArray& text) const
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return file(name);
    }

    // The steps as the dialogs would confirm them, then Compute: the three-tank plant with
    // recycle and a chemical whose biodegradation is a Ready Test result.
    void enterAndCompute()
    {
        t.state.General.SimID = "Run 1";
        t.state.General.Comments = "first";
        ASSERT_TRUE(
            modSimulationInputs::PrepareChemical(Samples::typeThreeReadyTest(), t.state.Chemical)
                .ok());
        ASSERT_TRUE(
            modSimulationInputs::PreparePlant(Samples::activatedSludge(), t.state.Plant).ok());
        t.state.Totals.InflowChemConc_gm3 = t.state.Dialogs.RememberedInflow = 0.25f;
        for (const char* name : {"cmdSimID", "cmdChemProp", "cmdTreatProp", "cmdChemInflow"})
            click(name);
        click("cmdCompute");
        ASSERT_TRUE(button("cmdSaveDoc")->isEnabled());
    }

    QTemporaryDir dir;
    TestContext t;
    MainWindowOpeners openers;
    std::unique_ptr<frmMain> window;
    QString openPath, savePath;
    int openDialogs = 0;
    std::vector<QString> proposedPaths;
};

TEST_F(MainWindowDocuments, TitleMarksChangesSinceSavingAndQuitAsksBeforeDroppingThem)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fendra Model"));
    EXPECT_FALSE(button("cmdSaveDoc")->isEnabled());
    enterAndCompute();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Fendra Model*"));

    // Saved under a name without the extension, which is added.
    savePath = file("Run 1");
    click("cmdSaveDoc");
    ASSERT_EQ(proposedPaths.size(), 1u);
    EXPECT_TRUE(proposedPaths[0].endsWith(QStringLiteral("/Run 1.fendra")));
    const QString saved = file("Run 1.fendra");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(window->documentPath(), saved);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Run 1.fendra - Fendra Model"));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Simulation saved to ") + saved);
    const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(saved);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(read->sources.plant, modSimDocument::StoredState::DiffersFromStored);
    EXPECT_EQ(read->InflowChemConc_gm3, 0.25f);

    // Nothing changed: Quit asks its usual question.
    t.answer = AnswerCancel;
    click("cmdQuit");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].text, QStringLiteral("Do you wish to exit the Fendra Program?"));

    // Computing again changes nothing; a confirmed step with another value does.
    click("cmdCompute");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Run 1.fendra - Fendra Model"));
    t.state.Plant.Tanks[0].Area = 401;
    click("cmdTreatProp");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Run 1.fendra* - Fendra Model"));
    EXPECT_TRUE(window->changedSinceSaved());

    // With unsaved changes Quit asks whether to save them; Cancel stays.
    t.shown.clear();
    click("cmdQuit");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].title, QStringLiteral("Program Exit"));
    EXPECT_EQ(t.shown[0].text, SaveChanges);
    EXPECT_EQ(t.shown[0].style, StyleCodeSaveChanges);
    EXPECT_TRUE(window->isVisible());
    // Closing the window asks too.
    window->close();
    EXPECT_EQ(t.shown.size(), 2u);
    EXPECT_TRUE(window->isVisible());

    // Open asks first; Cancel keeps the simulation and opens no file dialog.
    t.shown.clear();
    click("cmdOpenSim");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].title, QStringLiteral("Open Simulation"));
    EXPECT_EQ(t.shown[0].text, Changed + QStringLiteral("Open another simulation?"));
    EXPECT_EQ(openDialogs, 0);
    EXPECT_EQ(t.state.Plant.Tanks[0].Area, 401);

    // OK drops the change: the saved simulation comes back, computed, without the mark.
    t.answer = AnswerOK;
    openPath = saved;
    click("cmdOpenSim");
    EXPECT_EQ(openDialogs, 1);
    EXPECT_EQ(t.state.Plant.Tanks[0].Area, 400);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Run 1.fendra - Fendra Model"));
    EXPECT_TRUE(button("cmdResults")->isEnabled());

    t.shown.clear();
    click("cmdQuit");
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].text, QStringLiteral("Do you wish to exit the Fendra Program?"));
    EXPECT_FALSE(window->isVisible());
}

// Opening restores the records and what every dialog remembers, marks every step and computes;
// results that differ from the saved ones are shown with both values.
TEST_F(MainWindowDocuments, OpeningRestoresTheStepsTheDialogsAndTheResults)
{
    enterAndCompute();
    const float effluent = t.state.Totals.Effluent_gh;
    const modSimDocument::Document saved =
        modSimDocument::FromState(t.state, {}, QDateTime::currentDateTime());
    // As an older program would have saved it: another effluent.
    QJsonObject root = QJsonDocument::fromJson(modSimDocument::ToJson(saved)).object();
    QJsonObject results = root.value(QStringLiteral("results")).toObject();
    QJsonObject total = results.value(QStringLiteral("total")).toObject();
    total.insert(QStringLiteral("Effluent_gh"), 2.5);
    results.insert(QStringLiteral("total"), total);
    root.insert(QStringLiteral("results"), results);
    const QString path = file("older.fendra");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(root).toJson());
    }

    // A fresh window and state, as after starting the program.
    window.reset();
    t.state = SimulationState{};
    makeWindow();
    t.shown.clear();
    ASSERT_TRUE(window->openDocument(path));

    EXPECT_EQ(t.state.General.SimID, "Run 1");
    EXPECT_EQ(t.state.Chemical.Name, "Type three");
    EXPECT_EQ(t.state.Plant.NumberOfTanks, 3);
    EXPECT_EQ(t.state.Totals.Effluent_gh, effluent);
    EXPECT_EQ(t.state.Dialogs.AcceptedChemical.ReadyTestValue, 85);
    EXPECT_EQ(t.state.General.PlantTableCopy.Tanks[2].RecycleFlow, 0.5f);
    for (const char* name : {"cmdSimID", "cmdChemProp", "cmdTreatProp", "cmdChemInflow",
                             "cmdCompute", "cmdResults", "cmdSaveDoc", "cmdSaveSim"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("imgCheck(%1)").arg(i))->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("older.fendra - Fendra Model"));

    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].title, QStringLiteral("Open Simulation"));
    EXPECT_EQ(t.shown[0].style, StyleCodeInformation);
    EXPECT_TRUE(t.shown[0].text.startsWith(
        QStringLiteral("The results computed now differ from those saved in the document")));
    EXPECT_TRUE(t.shown[0].text.endsWith(QStringLiteral("\r\nEffluent (g/h): saved 2.5, now ") +
                                         NumberText::EntryForm(effluent)))
        << t.shown[0].text.toStdString();

    // The Simulation ID and inflow dialogs show the document's values.
    frmSimID simId(t.context);
    EXPECT_EQ(simId.findChild<QLineEdit*>(QStringLiteral("txtSimID"))->text(),
              QStringLiteral("Run 1"));
    EXPECT_EQ(simId.findChild<QLineEdit*>(QStringLiteral("txtAddComments"))->text(),
              QStringLiteral("first"));
    frmChemInflow inflow(t.context);
    EXPECT_EQ(inflow.findChild<QLineEdit*>(QStringLiteral("txtInflow"))->text(),
              QStringLiteral("0.25"));
}

// A document's dilution shows in the main window's box with every digit it has, beyond the
// steps of the arrows and the usual range, and the receiving water's figure is computed with the
// value shown.
TEST_F(MainWindowDocuments, TheDilutionOfADocumentIsShownAsItIsAndComputedWith)
{
    enterAndCompute();
    for (const float dilution : {1000000.0f, 2.345f}) {
        t.state.Dilution = dilution;
        const QString path = file("diluted.fendra");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(modSimDocument::ToJson(
                modSimDocument::FromState(t.state, {}, QDateTime::currentDateTime())));
        }
        window.reset();
        t.state = SimulationState{};
        makeWindow();
        t.shown.clear();
        ASSERT_TRUE(window->openDocument(path));
        EXPECT_TRUE(t.shown.empty());
        auto* box = window->findChild<QDoubleSpinBox*>(QStringLiteral("txtDilution"));
        ASSERT_NE(box, nullptr);
        const QString shown = box->text();
        EXPECT_EQ(shown, dilution == 2.345f ? QStringLiteral("2.345") : QStringLiteral("1000000"));
        EXPECT_EQ(t.state.Dilution, dilution);
        const double read = shown.toDouble();
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblFigure(3)"))->text(),
                  AssessmentText::Rows(
                      modAssessment::Compute(t.state.Plant, t.state.Totals, float(read)))[3]
                      .value);
    }
    // A factor is typed as the one reading of a dilution takes it; one below 1 is not taken.
    auto* box = window->findChild<QDoubleSpinBox*>(QStringLiteral("txtDilution"));
    const auto type = [box](const char* text) {
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Enter);
    };
    type("1E+7");
    EXPECT_EQ(t.state.Dilution, 1e7f);
    EXPECT_EQ(box->text(), QStringLiteral("1E+07"));
    type("0.5");
    EXPECT_EQ(t.state.Dilution, 1e7f);
    EXPECT_EQ(box->text(), QStringLiteral("1E+07"));
}

TEST_F(MainWindowDocuments, ARefusedDocumentLeavesTheSimulationAsItWas)
{
    enterAndCompute();
    const QString path = file("edited.fendra");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"format\": \"fendra-simulation\", \"version\": 1, }");
    }
    t.shown.clear();
    EXPECT_FALSE(window->openDocument(path));
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].style, StyleCodeWarning);
    EXPECT_TRUE(t.shown[0].text.startsWith(
        QStringLiteral("The simulation document %1 cannot be opened.\r\nThe document is not "
                       "valid JSON: ")
            .arg(path)))
        << t.shown[0].text.toStdString();
    EXPECT_TRUE(t.shown[0].text.contains(QStringLiteral("at line 1, column ")));
    EXPECT_EQ(t.state.General.SimID, "Run 1");
    EXPECT_TRUE(button("cmdResults")->isEnabled());
    EXPECT_TRUE(window->documentPath().isEmpty());
}

// The five latest documents are kept in the settings, the latest first, and open from the menu
// beside Open Simulation; Save Simulation As and Ctrl+Shift+S save under a new name.
TEST_F(MainWindowDocuments, RecentDocumentsAreKeptAndOpenFromTheirMenu)
{
    auto* recent = window->findChild<QToolButton*>(QStringLiteral("cmdRecentSim"));
    ASSERT_NE(recent, nullptr);
    EXPECT_FALSE(recent->isEnabled());
    enterAndCompute();
    for (int i = 1; i <= 6; ++i) {
        savePath = file("run") + QString::number(i) + QStringLiteral(".FENDRA");
        if (i == 6) {
            QApplication::setActiveWindow(window.get());
            QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (i > 1) {
            window->findChild<QAction*>(QStringLiteral("actSaveDocAs"))->trigger();
        } else {
            click("cmdSaveDoc");
        }
        ASSERT_TRUE(QFile::exists(savePath)) << i;
    }
    const QStringList expected = {file("run6.FENDRA"), file("run5.FENDRA"), file("run4.FENDRA"),
                                  file("run3.FENDRA"), file("run2.FENDRA")};
    EXPECT_EQ(window->recentDocuments(), expected);

    // A new window (the next start of the program) finds them in the settings.
    window.reset();
    makeWindow();
    EXPECT_EQ(window->recentDocuments(), expected);
    recent = window->findChild<QToolButton*>(QStringLiteral("cmdRecentSim"));
    EXPECT_TRUE(recent->isEnabled());
    const QList<QAction*> actions = recent->menu()->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(actions[2]->text().startsWith(QStringLiteral("&3  run4.FENDRA  (")));
    actions[2]->trigger();
    EXPECT_EQ(window->documentPath(), file("run4.FENDRA"));
    EXPECT_EQ(window->recentDocuments().front(), file("run4.FENDRA"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("run4.FENDRA - Fendra Model"));
}

} // namespace

// Ctrl+S writes the open document again without asking; Save Simulation As asks, and the
// document it writes is the open one from then on.
TEST_F(MainWindowDocuments, CtrlSWritesTheOpenDocumentWithoutAsking)
{
    enterAndCompute();
    savePath = file("first");
    click("cmdSaveDoc");
    ASSERT_EQ(proposedPaths.size(), 1u);
    const QString first = file("first.fendra");
    ASSERT_TRUE(QFile::exists(first));

    t.state.Plant.Tanks[0].Area = 402;
    click("cmdTreatProp");
    click("cmdCompute");
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(proposedPaths.size(), 1u);
    const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(first);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    EXPECT_EQ(read->plant.Tanks[0].Area, 402);
    EXPECT_FALSE(window->changedSinceSaved());

    savePath = file("second.fendra");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(proposedPaths.size(), 2u);
    EXPECT_EQ(proposedPaths[1], first);
    EXPECT_EQ(window->documentPath(), savePath);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("second.fendra - Fendra Model"));
}

// With unsaved changes, Quit and closing offer Save, Discard and Cancel: Save writes the open
// document (computing a changed simulation first) and exits, Discard exits without writing,
// Cancel stays.
TEST_F(MainWindowDocuments, QuitWithUnsavedChangesOffersSaveDiscardAndCancel)
{
    enterAndCompute();
    savePath = file("kept.fendra");
    click("cmdSaveDoc");
    const QByteArray saved = [&] {
        QFile f(savePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const struct {
        int answer;
        bool exits;
        bool written;
    } cases[] = {
        {AnswerCancel, false, false}, {AnswerDiscard, true, false}, {AnswerSave, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(modFileWriter::WriteFile(savePath, saved).ok());
        window->show();
        // A changed input leaves the simulation to be computed again.
        t.state.Plant.Tanks[0].Area = 403;
        click("cmdTreatProp");
        ASSERT_TRUE(window->changedSinceSaved());
        t.shown.clear();
        t.answer = c.answer;
        click("cmdQuit");
        ASSERT_EQ(t.shown.size(), 1u);
        EXPECT_EQ(t.shown[0].text, SaveChanges);
        EXPECT_EQ(window->isVisible(), !c.exits);
        const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(savePath);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->plant.Tanks[0].Area, c.written ? 403 : 400);
        EXPECT_EQ(proposedPaths.size(), 1u); // the open document is written without asking
    }
    // Closing the window asks the same question.
    window->show();
    t.state.Plant.Tanks[0].Area = 404;
    click("cmdTreatProp");
    t.shown.clear();
    t.answer = AnswerCancel;
    window->close();
    ASSERT_EQ(t.shown.size(), 1u);
    EXPECT_EQ(t.shown[0].style, StyleCodeSaveChanges);
    EXPECT_TRUE(window->isVisible());
}

// A document named on the command line opens as Open Simulation opens it, relative to the
// current folder; one that cannot be read is named in a message and the window keeps its new
// simulation. A dropped document opens too; a dropped file of another kind is not taken.
TEST_F(MainWindowDocuments, CommandLineAndDroppedDocumentsOpen)
{
    enterAndCompute();
    savePath = file("from the desktop.fendra");
    click("cmdSaveDoc");
    TestContext fresh;
    frmMain started(fresh.context, openers);
    started.show();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(started.openDocumentArgument(QStringLiteral("from the desktop.fendra")));
    QDir::setCurrent(previous);
    EXPECT_EQ(started.documentPath(), savePath);
    EXPECT_EQ(fresh.state.General.SimID, "Run 1");
    EXPECT_TRUE(started.findChild<QPushButton*>(QStringLiteral("cmdResults"))->isEnabled());

    const QString bad = writeText("broken.fendra", "{ not a document");
    TestContext other;
    frmMain refused(other.context, openers);
    refused.show();
    EXPECT_FALSE(refused.openDocumentArgument(bad));
    ASSERT_EQ(other.shown.size(), 1u);
    EXPECT_TRUE(other.shown[0].text.startsWith(
        QStringLiteral("The simulation document %1 cannot be opened.").arg(bad)));
    EXPECT_TRUE(refused.documentPath().isEmpty());
    EXPECT_FALSE(refused.findChild<QPushButton*>(QStringLiteral("cmdResults"))->isEnabled());

    // Dropped on a window with a new simulation: a text file is refused, the document opens.
    TestContext dropTarget;
    frmMain dropped(dropTarget.context, openers);
    dropped.show();
    const auto drop = [&dropped](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dropped, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dropped, &event);
        return true;
    };
    EXPECT_FALSE(drop(writeText("notes.txt", "text")));
    EXPECT_TRUE(dropped.documentPath().isEmpty());
    EXPECT_TRUE(drop(savePath));
    EXPECT_EQ(dropped.documentPath(), savePath);
    EXPECT_EQ(dropTarget.state.General.SimID, "Run 1");
}
