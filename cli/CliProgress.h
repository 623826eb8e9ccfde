// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress bar of long commands: drawn on standard error, and only when that is a terminal,
// so that scripts and log files get no control characters.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

class CliProgress {
public:
    // what names the items ("pairs", "samples").
    CliProgress(std::FILE* stream, std::string what);
    // Redraws the bar; done of total items handled.
    void update(std::size_t done, std::size_t total);
    // Ends the bar's line (when one was drawn).
    void finish();
    bool drawing() const { return m_terminal; }
    // Seconds since the bar was made.
    double seconds() const;

private:
    std::FILE* m_stream;
    std::string m_what;
    bool m_terminal = false;
    bool m_drawn = false;
    int m_lastPermille = -1;
    std::chrono::steady_clock::time_point m_start;
};
