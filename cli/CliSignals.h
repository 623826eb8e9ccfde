// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How fendra-cli ends on a signal. A file larger than the process may write makes the write
// fail (EFBIG) instead of killing the program, so the writer reports it and removes its
// temporary file; the signal is counted, so that a failed change of the database, which the
// database reports only as an I/O error, can name the limit. Interrupt and terminate (SIGINT,
// SIGTERM) remove the temporary file of the write in progress, say on standard error what was
// and was not written or stored, and end the program with 128 plus the signal's number (130,
// 143). Memory that cannot be had (a limit on the memory the program may use) ends it the same
// way, with OutOfMemoryLine and exit code 6, also where the failure cannot come back to the
// command (inside the drawing code).

#include <QString>

namespace CliSignals {

// Installs the handlers; called once, first thing in main.
void Install();

// Marks a change of the database in progress while it lives, so that an interruption says that
// nothing was stored (the database undoes the interrupted change when it is next opened).
class DatabaseChange {
public:
    DatabaseChange();
    ~DatabaseChange();
    DatabaseChange(const DatabaseChange&) = delete;
    DatabaseChange& operator=(const DatabaseChange&) = delete;

    // Whether a write since this change began was refused for passing the file size limit.
    bool passedSizeLimit() const;

private:
    int m_sizeLimitHits;
    int m_uncaught; // exceptions on their way when the change began
};

// The system's reason for a write past the file size limit, with the limit when it is known,
// e.g. "File too large (this program may write files of at most 1024 bytes)".
QString SizeLimitReason();

// The line an interruption prints now, without the program's name.
const char* InterruptionLine() noexcept;

// The line a command that ran out of memory prints now, without the program's name.
const char* OutOfMemoryLine() noexcept;

} // namespace CliSignals
