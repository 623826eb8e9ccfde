// The desktop program: one simulation state, the message service and the help viewer are made
// here and handed to every window; the splash screen opens the main window after three seconds.
#include "AppContext.h"
#include "HelpViewer.h"
#include "MessageService.h"
#include "SimulationState.h"
#include "frmMain.h"
#include "frmSplash.h"

#ifdef FENDRA_HAVE_CHEMICALS_DATA
#include "ModelDatabase.h"
#endif

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    SimulationState state;
    MessageService messages(state.General);
    AppContext context{state, messages, QCoreApplication::applicationDirPath(), {}};
    context.openHelp = [&context](QWidget* parent, QLabel* callerTitle) {
        HelpViewer::show(context, parent, callerTitle);
    };

#ifdef FENDRA_HAVE_CHEMICALS_DATA
    ModelDatabase database;
    const DbStatus opened = database.open(ModelDatabase::defaultPath(context.appDir));
    if (!opened.ok)
        messages.show(QStringLiteral("Database for Fendra"), opened.message, StyleCodeWarning);
#endif

    // The windows of the other steps and views join here as their libraries exist.
    MainWindowOpeners openers;

    std::unique_ptr<frmMain> mainWindow;
    frmSplash splash(context, [&] {
        mainWindow = std::make_unique<frmMain>(context, openers);
        mainWindow->showMaximized();
    });
    splash.show();
    return app.exec();
}
