// SPDX-License-Identifier: MIT
#include "app/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The pool's ForEach is checked for calling each index exactly once, for running on the caller's
// thread when there is one worker, and for handing an exception back to the caller. The checks
// read their results right after ForEach returns, so they also rely on its waiting for the calls
// to end.
TEST(WorkerPool, CallsEveryIndexOnceInJobAfterJob) {
    for (const unsigned workers : {1U, 4U}) {
        TWorkerPool pool(workers);
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{997}}) {
            // The counters are atomic because a repeated index could be counted by two threads at
            // once. A count of 0 must make no call, and 997 does not divide evenly among four
            // workers.
            std::vector<std::atomic<int>> calls(count);
            pool.ForEach(count, [&](std::size_t i) { ++calls[i]; });
            for (std::size_t i = 0; i < count; ++i) {
                ASSERT_EQ(calls[i], 1) << workers << " workers, index " << i << " of " << count;
            }
        }
    }
}

TEST(WorkerPool, OneWorkerIsTheCallersThread) {
    TWorkerPool pool(1);
    std::thread::id ran;
    pool.ForEach(1, [&](std::size_t) { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(WorkerPool, AThrownErrorComesBackOnceEveryCallHasEnded) {
    TWorkerPool pool(4);
    std::atomic<int> ended{0};
    EXPECT_THROW(pool.ForEach(100,
                              [&](std::size_t i) {
                                  // Counted before the throw, so the failing call is included and
                                  // the total is 100, not 99.
                                  ++ended;
                                  if (i == 17) {
                                      throw std::runtime_error("band 17");
                                  }
                              }),
                 std::runtime_error);
    EXPECT_EQ(ended, 100);
    // The pool goes on working.
    std::atomic<int> again{0};
    pool.ForEach(10, [&](std::size_t) { ++again; });
    EXPECT_EQ(again, 10);
}

} // namespace
