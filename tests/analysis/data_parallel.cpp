// SPDX-License-Identifier: GPL-3.0-or-later
// The worker threads of a run under a limit on the memory the program may address: when the
// system will not start every thread asked for, the run goes on with those it has (or on the
// calling thread alone), says so, and still handles every item once.
#include "analysis/modParallel.h"
#include "tests/support/MemoryFaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(Parallel, FewerThreadsThanAskedForStillHandleEveryItemOnce)
{
    // Each thread's stack takes 8 MB of the limit: 24 MB more leave room for a few of 64.
    for (const rlim_t extra : {rlim_t(24) << 20, rlim_t(1) << 20}) {
        SCOPED_TRACE(extra);
        const int code = memoryfaults::exitWithin(extra, [] {
            constexpr std::size_t Items = 10000;
            std::vector<std::atomic<int>> handled(Items);
            Analysis::RunControl control;
            control.threads = 64;
            unsigned said = 0, wanted = 0;
            control.fewerThreads = [&](unsigned started, unsigned asked) {
                said = started + 1;
                wanted = asked;
            };
            const bool finished =
                modParallel::ForEachRange(Items, control, [&](std::size_t begin, std::size_t end) {
                    for (std::size_t i = begin; i < end; ++i)
                        handled[i].fetch_add(1);
                });
            for (const auto& h : handled) {
                if (h.load() != 1)
                    return 2;
            }
            if (!finished)
                return 3;
            return said > 0 && said - 1 < 64 && wanted == 64 ? 0 : 4;
        });
        EXPECT_EQ(code, 0);
    }
}

} // namespace
