// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How fendra-cli ends on a signal. A file larger than the process may write makes the write
// fail (EFBIG) instead of killing the program, so the writer reports it and removes its
// temporary file. Interrupt and terminate (SIGINT, SIGTERM) remove the temporary file of the
// write in progress, say on standard error what was and was not written or stored, and end the
// program with 128 plus the signal's number (130, 143).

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
};

// The line an interruption prints now, without the program's name.
const char* InterruptionLine() noexcept;

} // namespace CliSignals
