// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliProgress.h"

#include <unistd.h>

#include <utility>

namespace {
constexpr int BarWidth = 40;
}

CliProgress::CliProgress(std::FILE* stream, std::string what)
    : m_stream(stream), m_what(std::move(what)), m_terminal(isatty(fileno(stream)) == 1),
      m_start(std::chrono::steady_clock::now())
{
}

void CliProgress::update(std::size_t done, std::size_t total)
{
    if (!m_terminal || total == 0)
        return;
    const int permille = static_cast<int>(done * 1000 / total);
    if (permille == m_lastPermille)
        return;
    m_lastPermille = permille;
    const int filled = permille * BarWidth / 1000;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(BarWidth - filled), '.');
    std::fprintf(m_stream, "\r[%s] %3d%%  %zu of %zu %s", bar.c_str(), permille / 10, done, total,
                 m_what.c_str());
    std::fflush(m_stream);
    m_drawn = true;
}

void CliProgress::finish()
{
    if (m_drawn) {
        std::fputc('\n', m_stream);
        std::fflush(m_stream);
        m_drawn = false;
    }
}

double CliProgress::seconds() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}
