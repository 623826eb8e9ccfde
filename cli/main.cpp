// fendra-cli: lists the stored chemicals and plants and computes a simulation without windows.
#include "CliCommands.h"
#include "modPrintReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

bool asksForReport(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--pdf" || arg.startsWith("--pdf="))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    std::optional<QTemporaryDir> runtimeDir; // made with owner-only access, removed at the end
    std::unique_ptr<QCoreApplication> app;
    CliCommands::PdfWriter writePdf;
    if (asksForReport(argc, argv)) {
        // The report's chart page is laid out with widgets; they are drawn on the offscreen
        // platform, so no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Outside a desktop session (scripts, services) the platform asks for a private runtime
        // folder; give it one for this run instead of a warning.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtimeDir.emplace();
            if (runtimeDir->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
        }
        app = std::make_unique<QApplication>(argc, argv);
        writePdf = [](const QString& path, const SimulationState& state,
                      CliCommands::ReportPages pages) {
            return modPrintReport::WritePdf(path, state,
                                            {pages.tables, pages.diagrams, pages.charts}, true);
        };
    }
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int code =
        CliCommands::Run(arguments, QCoreApplication::applicationDirPath(), out, err, writePdf);
    out.flush();
    err.flush();
    return code;
}
