// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSignals.h"

#include "modFileWriter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace CliSignals {

namespace {

std::atomic<int> g_databaseChanges{0};

extern "C" void onInterrupt(int signal)
{
    const int saved = errno;
    modFileWriter::RemoveTemporaryFiles();
    const char* const prefix = "fendra-cli: ";
    const char* const line = InterruptionLine();
    (void)!::write(STDERR_FILENO, prefix, std::strlen(prefix));
    (void)!::write(STDERR_FILENO, line, std::strlen(line));
    errno = saved;
    ::_exit(128 + signal);
}

} // namespace

const char* InterruptionLine() noexcept
{
    if (g_databaseChanges.load() > 0)
        return "Interrupted; nothing was stored (the database undoes the interrupted change when "
               "it is next opened).\n";
    if (!modFileWriter::AnyFileWritten())
        return "Interrupted; nothing was written.\n";
    return "Interrupted; the file being written was not written (the files reported as written "
           "are complete).\n";
}

void Install()
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
}

DatabaseChange::DatabaseChange()
{
    g_databaseChanges.fetch_add(1);
}

DatabaseChange::~DatabaseChange()
{
    g_databaseChanges.fetch_sub(1);
}

} // namespace CliSignals
