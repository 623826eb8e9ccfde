// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two ways to run fendra-cli's commands in a test: in this process through CliCommands::Run, as
// most tests do, and as the built program in its own process, for the program's own wiring (exit
// codes, standard output and error, the drawing module loaded for --pdf).

#include "cli/CliCommands.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <sys/resource.h>

namespace clitest {

// A writable copy of the shipped database in a temporary folder, and files beside it: what the
// commands that change the database, or write files, are tested against.
class ShippedDatabaseCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("dbFendra.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FENDRA_APP_DIR "/DataFiles/dbFendra.mdb"), m_db));
        QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString path(const char* name) const { return path(QString::fromUtf8(name)); }

    QTemporaryDir m_dir;
    QString m_db;
};

struct CliRun {
    int code = -1;
    QString out, err;
};

inline QStringList args(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* a : list)
        result << QString::fromUtf8(a);
    return result;
}

// The commands in this process, with the program's folder as the build's. No report is drawn
// here: the PDF writers only fail the test, so a PDF refused before drawing is refused for its
// own reason.
inline CliRun runCommands(const QStringList& arguments)
{
    CliCommands::ReportWriters writers;
    writers.simulation = [](const QString& path, const SimulationState&, CliCommands::ReportPages,
                            const modSimDocument::Sources&) -> QResult<> {
        ADD_FAILURE() << "a report was drawn: " << path.toStdString();
        return QFailure{QStringLiteral("No report is drawn in this test.")};
    };
    writers.uncertainty = [](const QString& path,
                             const CliCommands::UncertaintyReport&) -> QResult<> {
        ADD_FAILURE() << "an uncertainty report was drawn: " << path.toStdString();
        return QFailure{QStringLiteral("No report is drawn in this test.")};
    };
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = CliCommands::Run(arguments, QStringLiteral(FENDRA_APP_DIR), out, err, writers);
    out.flush();
    err.flush();
    return run;
}

// The built program. fileSizeLimit > 0 runs it as on a disk that takes no more than that many
// bytes in any one file.
inline CliRun runProgram(const QStringList& arguments, rlim_t fileSizeLimit = 0)
{
    QProcess process;
    if (fileSizeLimit > 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            // The program must itself keep the limit's signal from ending it.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(QStringLiteral(FENDRA_APP_DIR "/fendra-cli"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace clitest
