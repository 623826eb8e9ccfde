// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: one simulation state, the message service and the help viewer are made
// here and handed to every window; the splash screen opens the main window after three seconds.
// --help and --version print and exit, --db FILE opens another model database, and a simulation
// document named on the command line (as the desktop opens one) is opened once the main window
// shows. Without a display it says so and exits with 2 before the toolkit would abort.
#include "FendraVersion.h"
#include "analysis/frmCompare.h"
#include "analysis/frmMeasurements.h"
#include "analysis/frmScreening.h"
#include "analysis/frmUncertainty.h"
#include "chemicals/frmChemParam.h"
#include "chemicals/frmChemProp.h"
#include "core/AppFolders.h"
#include "core/modGeneral.h"
#include "database/DocumentSources.h"
#include "database/ShippedRows.h"
#include "database/frmDatabase.h"
#include "model/SimulationState.h"
#include "plants/frmTreatParam.h"
#include "plants/frmTreatProp.h"
#include "reports/frmPrint.h"
#include "reports/modSaveCode.h"
#include "shell/AppContext.h"
#include "shell/DialogFrames.h"
#include "shell/HelpKey.h"
#include "shell/HelpViewer.h"
#include "shell/MessageService.h"
#include "shell/ScreenFit.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "store/ModelDatabase.h"
#include "views/frmChart.h"
#include "views/frmDiagram.h"
#include "views/frmResults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

// The help of the command line: the program's options, then those the toolkit reads itself.
const char* const HelpText =
    "Usage: fendra [--db FILE] [Qt options] [DOCUMENT.fendra]\n"
    "The desktop program of Fendra: the steady-state fate of one chemical in a sewage treatment\n"
    "plant of one to three tanks, by a fugacity mass balance.\n"
    "\n"
    "  DOCUMENT.fendra            a simulation document to open, as Open Simulation does\n"
    "\n"
    "Options:\n"
    "  --db FILE                  the model database to open instead of the standard one: a\n"
    "                             writable DataFiles/dbFendra.mdb beside the program, else\n"
    "                             dbFendra.mdb in the user's data folder ($XDG_DATA_HOME/Fendra "
    "or\n"
    "                             ~/.local/share/Fendra), made from the shipped database on first\n"
    "                             start\n"
    "  -h, --help                 prints this help and exits\n"
    "  -v, --version              prints the version and exits\n"
    "\n"
    "Qt options (read by the toolkit before the program starts):\n"
    "  -platform NAME[:OPTIONS]   the platform plugin, such as xcb, wayland or offscreen (also\n"
    "                             QT_QPA_PLATFORM)\n"
    "  -platformpluginpath PATH   a further folder of platform plugins\n"
    "  -platformtheme NAME        the platform theme\n"
    "  -plugin NAME               loads another input plugin\n"
    "  -display DISPLAY           the X server display (xcb)\n"
    "  -qwindowgeometry GEOMETRY  the main window's size and place, such as 1024x768+0+0\n"
    "  -qwindowtitle TITLE        the title of the first window\n"
    "  -qwindowicon FILE          the icon of the windows\n"
    "  -style NAME                the widget style, such as Fusion\n"
    "  -stylesheet FILE           a style sheet for the widgets\n"
    "  -reverse                   lays the windows out right to left\n"
    "  -session ID                restores the given session\n"
    "  -widgetcount               prints the number of widgets left at the end\n"
    "\n";

bool given(int argc, char** argv, std::initializer_list<const char*> names)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* name : names) {
            if (std::strcmp(argv[i], name) == 0)
                return true;
        }
    }
    return false;
}

// The platform plugin the toolkit will load: -platform NAME, else QT_QPA_PLATFORM; "" when
// neither names one (the toolkit then picks the desktop's own).
QString platformOf(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// Whether a window can be shown: the X11 and Wayland platforms need their display named in the
// environment (or with -display); the others (offscreen, vnc, a framebuffer) need none. A list
// of platforms ("wayland;xcb") is tried in turn, as the toolkit does.
bool displayFound(int argc, char** argv)
{
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY") || given(argc, argv, {"-display"});
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString platforms = platformOf(argc, argv);
    if (platforms.isEmpty())
        return x11 || wayland;
    for (const QString& candidate : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = candidate.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("xcb")                ? x11
            : name.startsWith(QLatin1String("wayland")) ? wayland
                                                        : true)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer without a display: no window system is needed for them.
    const bool wantsHelp = given(argc, argv, {"-h", "--help", "-help", "--help-all"});
    if (wantsHelp || given(argc, argv, {"-v", "--version"})) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Fendra"));
        QTextStream out(stdout);
        if (wantsHelp)
            out << HelpText
                << AppFolders::describe(AppFolders::chooseDatabase(
                       QCoreApplication::applicationDirPath(), AppFolders::userDataFolder(), {}))
                << "\n\n"
                << modGeneral::LicenceSentence() << '\n';
        else
            out << modGeneral::VersionNotice(QStringLiteral("fendra"));
        return 0;
    }

    // Without a display the toolkit would abort; say what the user can do instead.
    if (!displayFound(argc, argv)) {
        QTextStream(stderr) << "fendra: no display was found (DISPLAY and WAYLAND_DISPLAY are not "
                               "set), so the desktop program cannot show its windows.\n"
                               "fendra-cli computes without one: see fendra-cli --help.\n";
        return 2;
    }

    QApplication app(argc, argv);
    // The user's data folder (~/.local/share/Fendra) and the desktop entry are named after it;
    // the X11 window class is "Fendra" too, which the desktop entry's StartupWMClass names.
    QCoreApplication::setApplicationName(QStringLiteral("Fendra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FENDRA_VERSION));
    // What remains of the command line once the toolkit took its own options.
    QCommandLineParser parser;
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("the model database"),
                                      QStringLiteral("FILE"));
    parser.addOption(dbOption);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("a simulation document to open"));
    parser.process(app);
    const QString givenDatabase = parser.value(dbOption);
    const QStringList documents = parser.positionalArguments();
    if (documents.size() > 1) {
        QTextStream(stderr) << "fendra: one simulation document at a time, not " << documents.size()
                            << ": " << documents.join(QLatin1Char(' ')) << '\n';
        return 2;
    }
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

    const AppFolders::DatabaseChoice databaseFile =
        AppFolders::chooseDatabase(programDir, AppFolders::userDataFolder(), givenDatabase);
    const QResult<> prepared = AppFolders::prepareDatabase(databaseFile);
    context.databaseInUse = AppFolders::describe(databaseFile);
    ModelDatabase database;
    // A file that another program holds is offered again until it is free or the user stops.
    database.setRetryWhenBusy([&messages](const QString& sentence) {
        return messages.show(QString::fromLatin1(TitleDatabaseError),
                             sentence + QStringLiteral("\r\nPress OK to try again."),
                             StyleCodeQuestion) == AnswerOK;
    });
    const QResult<> opened = prepared ? database.open(databaseFile.path) : prepared;
    if (!opened.ok())
        messages.show(QString::fromLatin1(TitleDatabaseError), opened.message(), StyleCodeWarning);
    // An upgrade of the file, a file of a newer version opened for reading only, an interrupted
    // change undone: said once, at opening.
    if (!database.notice().isEmpty())
        messages.show(QStringLiteral("Model Database"), database.notice(),
                      database.isReadOnly() ? StyleCodeWarning : StyleCodeInformation);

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
    openers.database = [&](QWidget* parent) {
        frmDatabase window(context, database, parent);
        window.openChemical = [&](QWidget* over, const QString& name) {
            frmChemProp::EditStoredRow(context, database, name, over);
        };
        window.openPlant = [&](QWidget* over, const QString& name) {
            frmTreatProp::EditStoredRow(context, database, name, over);
        };
        window.exec();
    };
    openers.uncertainty = [&](QWidget* parent) {
        frmUncertainty(context, database.path(), parent).exec();
    };
    openers.measurements = [&](QWidget* parent) {
        frmMeasurements(context, database, parent).exec();
    };
    openers.compare = [&](QWidget* parent, bool withCurrent) {
        frmCompare(context, database.path(), withCurrent, parent,
                   withCurrent ? DocumentSources::Of(database, state) : modSimDocument::Sources{})
            .exec();
    };
    openers.saveSimulation = [&](const QString& path, bool utf8) {
        return modSaveCode::SaveSimulation(path, state,
                                           utf8 ? modSaveCode::FileEncoding::Utf8
                                                : modSaveCode::FileEncoding::Windows1252,
                                           DocumentSources::Of(database, state));
    };
    openers.simulationFileOutside1252 = [&] {
        return modSaveCode::OutsideWindows1252(state).join(QLatin1Char(' '));
    };
    // A saved document says whether its chemical and plant equal their stored rows.
    openers.documentSources = [&] { return DocumentSources::Of(database, state); };
    // The recently opened documents are kept in the user's settings.
    openers.settingsFile = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("Fendra"), QStringLiteral("Fendra"))
                               .fileName();
    // The folder of the last file chosen is kept there as well, for the next run's file dialogs.
    context.settingsFile = openers.settingsFile;
    ShippedRows::Offer(messages, database, databaseFile, openers.settingsFile,
                       QStringLiteral(FENDRA_VERSION));
    // The print dialog is made once and keeps its choices for the whole run. Its parent, the main
    // window, owns and deletes it; the pointer only finds it again.
    QPointer<frmPrint> printDialog;
    openers.printSim = [&](QWidget* parent) {
        if (!printDialog)
            printDialog = new frmPrint(context, parent);
        printDialog->setDatabasePath(database.path());
        printDialog->setSources(DocumentSources::Of(database, state));
        printDialog->exec();
    };

    std::unique_ptr<frmMain> mainWindow;
    frmSplash splash(context, [&] {
        mainWindow = std::make_unique<frmMain>(context, openers);
        // Fill the desktop also where no window manager maximises windows.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            mainWindow->setGeometry(screen->availableGeometry());
        mainWindow->showMaximized();
        // The document named on the command line opens over the shown window, so that a refusal
        // is a message in front of it.
        if (!documents.isEmpty())
            QTimer::singleShot(0, mainWindow.get(), [&mainWindow, path = documents.constFirst()] {
                mainWindow->openDocumentArgument(path);
            });
    });
    splash.show();
    return app.exec();
}
