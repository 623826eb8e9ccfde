// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modParallel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace modParallel {

unsigned ThreadCount(unsigned threads, std::size_t items)
{
    unsigned n = threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    if (items < n)
        n = static_cast<unsigned>(std::max<std::size_t>(1, items));
    return n;
}

bool ForEachRange(std::size_t items, const Analysis::RunControl& control,
                  const std::function<void(std::size_t begin, std::size_t end)>& work)
{
    const unsigned threads = ThreadCount(control.threads, items);
    // Small ranges keep the threads evenly busy and the progress smooth; large enough ones keep
    // the shared counter out of the way.
    const std::size_t chunk = std::clamp<std::size_t>(items / (std::size_t{threads} * 64), 1, 4096);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = threads;

    const auto cancelled = [&control] {
        return control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed);
    };
    // The first exception a worker meets (memory that cannot be had) stops the others and is
    // thrown again on the calling thread once they have ended: a worker thread must not end the
    // program by letting it go.
    std::exception_ptr thrown;
    std::atomic<bool> failed{false};
    const auto worker = [&] {
        try {
            for (;;) {
                if (cancelled()) {
                    stopped = true;
                    break;
                }
                if (failed.load(std::memory_order_relaxed))
                    break;
                const std::size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
                if (begin >= items)
                    break;
                const std::size_t end = std::min(items, begin + chunk);
                work(begin, end);
                done.fetch_add(end - begin, std::memory_order_relaxed);
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!thrown)
                thrown = std::current_exception();
            failed = true;
        }
        const std::lock_guard lock(mutex);
        if (--running == 0)
            finished.notify_one();
    };

    std::vector<std::thread> pool;
    pool.reserve(threads);
    // A thread the system will not start (no memory for its stack, a limit on processes) ends
    // the starting: the run goes on with the threads it has, or on this thread alone.
    try {
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back(worker);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    const auto started = static_cast<unsigned>(pool.size());
    if (started < threads) {
        {
            const std::lock_guard lock(mutex);
            running -= threads - started;
        }
        if (control.fewerThreads)
            control.fewerThreads(started, threads);
        if (started == 0) {
            running = 1;
            worker();
        }
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100),
                                  [&running] { return running == 0; })) {
            if (control.progress) {
                lock.unlock();
                control.progress(done.load(std::memory_order_relaxed), items);
                lock.lock();
            }
        }
    }
    for (std::thread& t : pool)
        t.join();
    if (thrown)
        std::rethrow_exception(thrown);
    if (control.progress)
        control.progress(done.load(), items);
    return !stopped;
}

} // namespace modParallel
