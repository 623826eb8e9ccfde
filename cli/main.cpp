// SPDX-License-Identifier: GPL-3.0-or-later
// fendra-cli: lists the stored chemicals and plants and computes simulations without windows.
// The drawing code (widgets, charts, printing) is loaded only when a PDF is asked for, from the
// module beside the program or in the installation's private library folder.
#include "cli/CliCommands.h"
#include "cli/CliReportModule.h"
#include "cli/CliSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTextStream>

#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/resource.h>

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

// The folder of the running program, known before any application object exists.
QString programFolder(const char* argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
    return QFileInfo(QFile::decodeName(argv0)).absolutePath();
}

// The drawing module: beside the program in the build folder (or a portable copy), else in the
// installation's private folder lib/<multiarch>/fendra. FENDRA_MODULE_FROM_PROGRAM is that folder
// relative to the installed program.
QString reportModule(const QString& programDir)
{
    const QString file = QLatin1String(CliReportModuleFile);
    const QString beside = programDir + u'/' + file;
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programDir + QStringLiteral("/" FENDRA_MODULE_FROM_PROGRAM "/") + file);
}

// FENDRA_BUSY_WAIT: how long, in milliseconds, a command waits for a model database that another
// program holds; a value that is not a whole number from 0 to 600000 is ignored.
std::optional<int> busyWait()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("FENDRA_BUSY_WAIT", &ok);
    if (!ok || ms < 0 || ms > 600'000)
        return std::nullopt;
    return ms;
}

// Under a limit on the memory the program may address (ulimit -v), the allocator's own arena for
// each thread would reserve 64 MB of that limit before a thread has done anything; the threads
// then share the program's one arena instead.
void shareArenasUnderALimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    shareArenasUnderALimit();
    CliSignals::Install();
    std::optional<QTemporaryDir> runtimeDir; // made with owner-only access, removed at the end
    std::unique_ptr<QCoreApplication> app;
    CliCommands::ReportWriters writers;
    QString moduleProblem;
    if (asksForReport(argc, argv)) {
        QLibrary module(reportModule(programFolder(argv[0])));
        const auto entry =
            reinterpret_cast<const CliReportFunctions* (*)()>(module.resolve(CliReportEntryPoint));
        if (entry != nullptr) {
            const CliReportFunctions* report = entry();
            // The report's pages are laid out with widgets; they are drawn on the offscreen
            // platform, so no display is needed.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // Outside a desktop session (scripts, services) the platform asks for a private
            // runtime folder; give it one for this run instead of a warning.
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
                runtimeDir.emplace();
                if (runtimeDir->isValid())
                    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
            }
            app.reset(report->makeApplication(argc, argv));
            writers.simulation = report->writeReport;
            writers.uncertainty = report->writeUncertaintyReport;
            writers.validation = report->writeValidationReport;
        } else {
            moduleProblem =
                QStringLiteral("The report cannot be drawn: %1").arg(module.errorString());
        }
    }
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    // The user's data folder is named after the program, shared with the desktop program.
    QCoreApplication::setApplicationName(QStringLiteral("Fendra"));
    if (!moduleProblem.isEmpty()) {
        const auto refuse = [moduleProblem](auto&&...) -> QResult<> {
            return QFailure{moduleProblem};
        };
        writers.simulation = refuse;
        writers.uncertainty = refuse;
        writers.validation = refuse;
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    int code = CliCommands::ExitOk;
    try {
        code = CliCommands::Run(arguments, QCoreApplication::applicationDirPath(), out, err,
                                writers, busyWait());
    } catch (const std::bad_alloc&) {
        // The memory this program may use is limited (ulimit -v) or used up. The file being
        // written was abandoned and a change of the database rolled back on the way here.
        out.flush();
        err << "fendra-cli: " << CliSignals::OutOfMemoryLine();
        code = CliCommands::ExitFileNotWritten;
    }
    out.flush();
    err.flush();
    return code;
}
