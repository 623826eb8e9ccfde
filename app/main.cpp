// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: one simulation state, the message service and the help viewer are made
// here and handed to every window; the splash screen opens the main window after three seconds.
#include "AppContext.h"
#include "AppFolders.h"
#include "DialogFrames.h"
#include "HelpKey.h"
#include "HelpViewer.h"
#include "MessageService.h"
#include "ModelDatabase.h"
#include "ScreenFit.h"
#include "SimulationState.h"
#include "frmChart.h"
#include "frmChemParam.h"
#include "frmChemProp.h"
#include "frmDiagram.h"
#include "frmMain.h"
#include "frmPrint.h"
#include "frmResults.h"
#include "frmScreening.h"
#include "frmSplash.h"
#include "frmTreatParam.h"
#include "frmTreatProp.h"
#include "frmUncertainty.h"
#include "modSaveCode.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The user's data folder (~/.local/share/Fendra) and the desktop entry are named after it.
    QCoreApplication::setApplicationName(QStringLiteral("Fendra"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fendra.Fendra"));
    // Dialogs without minimise and maximise buttons, scrolling where larger than a small
    // screen; F1 opens the help of the focused window.
    DialogFrames::install(app);
    ScreenFit::install(app);
    HelpKey::install(app);

    SimulationState state;
    MessageService messages(state.General);
    const QString programDir = QCoreApplication::applicationDirPath();
    AppContext context{state, messages, AppFolders::dataFolder(programDir), {}};
    context.openHelp = [&context](QWidget* parent, QLabel* callerTitle) {
        HelpViewer::show(context, parent, callerTitle);
    };

    QString problem;
    const AppFolders::DatabaseChoice databaseFile =
        AppFolders::modelDatabase(programDir, {}, &problem);
    context.databaseInUse = AppFolders::describe(databaseFile);
    ModelDatabase database;
    // A file that another program holds is offered again until it is free or the user stops.
    database.setRetryWhenBusy([&messages](const QString& sentence) {
        return messages.show(QString::fromLatin1(TitleDatabaseError),
                             sentence + QStringLiteral("\r\nPress OK to try again."),
                             StyleCodeQuestion) == AnswerOK;
    });
    const DbStatus opened =
        problem.isEmpty() ? database.open(databaseFile.path) : DbStatus::failure(problem);
    if (!opened.ok)
        messages.show(QString::fromLatin1(TitleDatabaseError), opened.message, StyleCodeWarning);

    // The windows of the other steps and views, each created when opened.
    MainWindowOpeners openers;
    openers.databasePath = database.path();
    openers.chemProp = [&](QWidget* parent) {
        frmChemProp dialog(context, database, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    openers.chemParam = [&](QWidget* parent) { frmChemParam(context, parent).exec(); };
    openers.treatProp = [&](QWidget* parent) {
        frmTreatProp dialog(context, database, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    openers.treatParam = [&](QWidget* parent) { frmTreatParam(context, parent).exec(); };
    openers.results = [&](QWidget* parent) { frmResults(context, parent).exec(); };
    openers.diagrams = [&](QWidget* parent) { frmDiagram(context, parent).exec(); };
    openers.charts = [&](QWidget* parent) { frmChart(context, parent).exec(); };
    openers.screening = [&](QWidget* parent) {
        frmScreening window(context, database, parent);
        window.exec();
        return window.pairTaken();
    };
    openers.uncertainty = [&](QWidget* parent) {
        frmUncertainty(context, database.path(), parent).exec();
    };
    openers.saveSimulation = [&](const QString& path, bool utf8) {
        return modSaveCode::SaveSimulation(path, state,
                                           utf8 ? modSaveCode::FileEncoding::Utf8
                                                : modSaveCode::FileEncoding::Windows1252);
    };
    openers.simulationFileOutside1252 = [&] {
        return modSaveCode::OutsideWindows1252(state).join(QLatin1Char(' '));
    };
    // The print dialog is made once and keeps its choices for the whole run. Its parent, the main
    // window, owns and deletes it; the pointer only finds it again.
    QPointer<frmPrint> printDialog;
    openers.printSim = [&](QWidget* parent) {
        if (!printDialog)
            printDialog = new frmPrint(context, parent);
        printDialog->setDatabasePath(database.path());
        printDialog->exec();
    };

    std::unique_ptr<frmMain> mainWindow;
    frmSplash splash(context, [&] {
        mainWindow = std::make_unique<frmMain>(context, openers);
        // Fill the desktop also where no window manager maximises windows.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow->setGeometry(screen->availableGeometry());
        mainWindow->showMaximized();
    });
    splash.show();
    return app.exec();
}
