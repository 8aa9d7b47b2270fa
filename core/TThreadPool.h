// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads that share out the items of a job: ForEach(count, work) calls
// work(0) .. work(count - 1), each once, on the pool's threads and on the caller's, and
// returns when all are done. Jobs may be given from any thread, and from within an item:
// a caller that waits takes its own job's items meanwhile, so a job nested in another (a
// picture encoded in bands while a batch renders pictures) never waits for a thread that
// waits for it. The threads take the oldest job's items first.
class TThreadPool {
public:
    // `threads` counts the caller too: 1 starts no thread and runs every item on the caller;
    // 0 is DefaultThreads(). Fewer when the system has no more threads to give.
    explicit TThreadPool(unsigned threads = 0);
    ~TThreadPool();
    TThreadPool(const TThreadPool&) = delete;
    TThreadPool& operator=(const TThreadPool&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // Rethrows the exception of the first item that threw, once every item taken has ended;
    // items not yet taken are then skipped.
    void ForEach(std::size_t count, const std::function<void(std::size_t item)>& work);

    // The processors this process may run on (its affinity, as taskset sets it), at least 1.
    static unsigned DefaultThreads();

private:
    struct TJob {
        const std::function<void(std::size_t)>* Work;
        std::size_t Count;
        std::size_t Next = 0;    // the first item not yet taken
        std::size_t Running = 0; // items taken and not yet ended
        std::exception_ptr Failure;
    };

    // Runs one item of `job`, taken with `hold` held; returns with it held again.
    void RunItem(TJob& job, std::unique_lock<std::mutex>& hold);
    void Serve();

    std::mutex lock_;
    std::condition_variable work_;  // a job has items to take, or the pool stops
    std::condition_variable ended_; // an item ended
    std::list<TJob*> jobs_;         // jobs with items not yet taken, oldest first
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
