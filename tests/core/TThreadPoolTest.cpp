// SPDX-License-Identifier: MIT
#include "core/TThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(TThreadPool, RunsEveryItemOnceOnItsThreadsAndTheCallers) {
    for (const unsigned threads : {1U, 4U}) {
        TThreadPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        std::vector<std::atomic<int>> runs(1000);
        std::mutex lock;
        std::set<std::thread::id> seen;
        pool.ForEach(runs.size(), [&](std::size_t item) {
            ++runs[item];
            const std::scoped_lock hold(lock);
            seen.insert(std::this_thread::get_id());
        });
        for (const std::atomic<int>& count : runs) {
            EXPECT_EQ(count, 1);
        }
        EXPECT_LE(seen.size(), threads);
        if (threads == 1) {
            EXPECT_EQ(seen, std::set{std::this_thread::get_id()});
        }
    }
    EXPECT_GE(TThreadPool().Threads(), 1U);
}

TEST(TThreadPool, AJobWithinAJobEndsThoughEveryThreadWaitsForOne) {
    // Each outer item waits for an inner job; it takes its own job's items meanwhile.
    TThreadPool pool(3);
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
    std::atomic<int> again{0};
    pool.ForEach(10, [&](std::size_t) { ++again; });
    EXPECT_EQ(again, 10);
}

} // namespace
