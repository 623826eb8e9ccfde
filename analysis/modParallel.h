// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spreads items over worker threads. Each item is handled exactly once and writes only its own
// slot, so the results never depend on the number of threads or on which thread took an item.

#include "analysis/AnalysisRecords.h"

#include <cstddef>
#include <functional>

namespace modParallel {

// The number of worker threads a run uses: threads, or every core when it is 0; never more than
// there are items, never fewer than one.
unsigned ThreadCount(unsigned threads, std::size_t items);

// Calls work(begin, end) on ranges that together cover 0 .. items - 1, from control.threads
// workers, while the calling thread reports progress through control.progress. Returns false
// when control.cancel stopped the run before every item was handled.
bool ForEachRange(std::size_t items, const Analysis::RunControl& control,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

} // namespace modParallel
