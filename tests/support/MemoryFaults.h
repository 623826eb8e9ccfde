// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real limit on memory for tests: a child process that may address only a little more memory
// than the test process does, as under "ulimit -v", so that an allocation or a thread the system
// cannot give fails there as it fails for a user, without harming the test process.

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace memoryfaults {

// Runs test in a child process that may address only extraBytes more memory than this process
// addresses now (as under "ulimit -v"), and gives its exit code, or 128 plus the signal that
// ended it (134 for an abort).
inline int exitWithin(rlim_t extraBytes, const std::function<int()>& test)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t now = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE));
        const rlimit limit{now + extraBytes, now + extraBytes};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(99);
        ::_exit(test());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace memoryfaults
