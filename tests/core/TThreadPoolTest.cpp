// SPDX-License-Identifier: MIT
#include "core/TThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Runs jobs of numbered items on the pool and checks what ForEach promises its caller: each item
// has run once by the time it returns, nested jobs finish, and an item's exception comes out of
// the call. The default thread count is checked against the processors the thread may use.
TEST(TThreadPool, RunsEveryItemOnceOnItsThreadsAndTheCallersJobAfterJob) {
    for (const unsigned threads : {1U, 4U}) {
        TThreadPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        // Covers an empty job, a single item, and 997 items, which four threads cannot share
        // equally: 4 * 249 leaves one over.
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{997}}) {
            std::vector<std::atomic<int>> runs(count);
            std::mutex lock;
            std::set<std::thread::id> seen;
            pool.ForEach(runs.size(), [&](std::size_t item) {
                ++runs[item];
                // Items run at the same time, and unlike the atomic counters the set needs a lock.
                const std::scoped_lock hold(lock);
                seen.insert(std::this_thread::get_id());
            });
            for (std::size_t item = 0; item < count; ++item) {
                ASSERT_EQ(runs[item], 1) << threads << " threads, item " << item << " of " << count;
            }
            // Only an upper bound holds, since a few threads may take all the items before the
            // others get one.
            EXPECT_LE(seen.size(), threads);
            if (threads == 1 && count > 0) {
                EXPECT_EQ(seen, std::set{std::this_thread::get_id()});
            }
        }
    }
    EXPECT_GE(TThreadPool().Threads(), 1U);
}

#if defined(__linux__)
TEST(TThreadPool, ByDefaultHasAThreadForEachProcessorTheProcessMayRunOn) {
    // As taskset narrows it: the affinity of the calling thread, here one processor.
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first processor already allowed, as processor 0 may not be in the mask.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned narrowed = TThreadPool::DefaultThreads();
    const unsigned pooled = TThreadPool().Threads();
    // The full mask returns before the checks, so the last one sees every original processor and
    // later tests are not confined to one.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(narrowed, 1U);
    EXPECT_EQ(pooled, 1U);
    EXPECT_EQ(TThreadPool::DefaultThreads(), static_cast<unsigned>(CPU_COUNT(&all)));
}
#endif

TEST(TThreadPool, AJobWithinAJobEndsThoughEveryThreadWaitsForOne) {
    // Each outer item waits for an inner job; it takes its own job's items meanwhile.
    TThreadPool pool(3);
    // Twelve outer items can keep all three threads inside inner jobs at once; 600 increments show
    // that none was lost.
    std::atomic<int> inner{0};
    pool.ForEach(12, [&](std::size_t) { pool.ForEach(50, [&](std::size_t) { ++inner; }); });
    EXPECT_EQ(inner, 12 * 50);
}

TEST(TThreadPool, AnItemsExceptionReachesTheCallerAndThePoolGoesOn) {
    TThreadPool pool(4);
    EXPECT_THROW(pool.ForEach(100,
                              [&](std::size_t item) {
                                  if (item == 7) {
                                      throw std::runtime_error("item 7");
                                  }
                              }),
                 std::runtime_error);
    // The same pool must still run a whole job after the failed one.
    std::atomic<int> again{0};
    pool.ForEach(10, [&](std::size_t) { ++again; });
    EXPECT_EQ(again, 10);
}

} // namespace
