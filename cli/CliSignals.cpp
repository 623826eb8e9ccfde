// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSignals.h"

#include "core/modFileWriter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace CliSignals {

namespace {

std::atomic<int> g_databaseChanges{0};
std::atomic<int> g_sizeLimitHits{0};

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

// A write that would pass the file size limit fails with EFBIG once this returns; the count
// lets a failure that comes back only as the database's own words name the limit.
extern "C" void onSizeLimit(int)
{
    g_sizeLimitHits.fetch_add(1);
}

// The end of a program whose exception no one catches. Memory that could not be had, thrown
// through code that lets no exception pass (the drawing code), ends it as an interruption does:
// the temporary file of the write in progress removed, a sentence, exit code 6. Anything else
// ends it as before.
[[noreturn]] void onUncaught()
{
    bool memory = false;
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            memory = true;
        } catch (...) {
        }
    }
    if (!memory)
        std::abort();
    modFileWriter::RemoveTemporaryFiles();
    const char* const prefix = "fendra-cli: ";
    const char* const line = OutOfMemoryLine();
    (void)!::write(STDERR_FILENO, prefix, std::strlen(prefix));
    (void)!::write(STDERR_FILENO, line, std::strlen(line));
    ::_exit(6);
}

} // namespace

const char* OutOfMemoryLine() noexcept
{
    if (g_databaseChanges.load() > 0)
        return "There was not enough memory to finish the command (the memory this program may "
               "use is limited or used up); nothing was stored (the database undoes the change "
               "when it is next opened).\n";
    return "There was not enough memory to finish the command (the memory this program may use "
           "is limited or used up); the file being written was not written (the files reported "
           "as written are complete).\n";
}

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
    std::set_terminate(onUncaught);
    struct sigaction sizeLimit {};
    sizeLimit.sa_handler = onSizeLimit;
    sizeLimit.sa_flags = SA_RESTART;
    sigemptyset(&sizeLimit.sa_mask);
    ::sigaction(SIGXFSZ, &sizeLimit, nullptr);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
}

DatabaseChange::DatabaseChange()
    : m_sizeLimitHits(g_sizeLimitHits.load()), m_uncaught(std::uncaught_exceptions())
{
    g_databaseChanges.fetch_add(1);
}

bool DatabaseChange::passedSizeLimit() const
{
    return g_sizeLimitHits.load() != m_sizeLimitHits;
}

QString SizeLimitReason()
{
    QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        reason += QStringLiteral(" (this program may write files of at most %1 bytes)")
                      .arg(quint64(limit.rlim_cur));
    return reason;
}

DatabaseChange::~DatabaseChange()
{
    // An exception that leaves the change (memory that cannot be had) ends the program, whose
    // last line must still say that nothing was stored.
    if (std::uncaught_exceptions() > m_uncaught)
        return;
    g_databaseChanges.fetch_sub(1);
}

} // namespace CliSignals
