// SPDX-License-Identifier: MIT
#include "core/TThreadPool.h"

#include <algorithm>
#include <system_error>
#if defined(__linux__)
#include <sched.h>
#endif

// Shares a loop's items among worker threads and the calling thread, so one worker fewer than the
// thread count is started. ForEach lists a job, wakes the workers and takes items itself, while
// Serve takes items from the job at the front. One mutex guards the list and the jobs' counters,
// and is let go while an item's work runs.
TThreadPool::TThreadPool(unsigned threads) {
    for (unsigned i = 1; i < (threads == 0 ? DefaultThreads() : threads); ++i) {
        try {
            workers_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            break; // no more threads to be had: the items are shared among fewer
        }
    }
}

TThreadPool::~TThreadPool() {
    {
        const std::scoped_lock hold(lock_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

unsigned TThreadPool::DefaultThreads() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1U);
}

// Entered and left with the lock held. Taking the last item unlists the job, so Serve never finds
// one without items left.
void TThreadPool::RunItem(TJob& job, std::unique_lock<std::mutex>& hold) {
    const std::size_t item = job.Next++;
    ++job.Running;
    if (job.Next == job.Count) {
        jobs_.remove(&job);
    }
    hold.unlock();
    std::exception_ptr failure;
    try {
        (*job.Work)(item);
    } catch (...) {
        failure = std::current_exception();
    }
    hold.lock();
    --job.Running;
    // The first failure is kept and later ones are dropped. With 10 items and Next at 4, items 4
    // to 9 are never started.
    if (failure && !job.Failure) {
        job.Failure = failure;
        job.Next = job.Count; // the rest is skipped
        jobs_.remove(&job);
    }
    ended_.notify_all();
}

void TThreadPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (count == 0) {
        return;
    }
    if (workers_.empty() || count == 1) {
        for (std::size_t item = 0; item < count; ++item) {
            work(item);
        }
        return;
    }
    // The job lives on the caller's stack; the list points to it while items are left.
    TJob job{&work, count, 0, 0, nullptr};
    std::unique_lock hold(lock_);
    jobs_.push_back(&job);
    work_.notify_all();
    while (job.Next < job.Count) {
        RunItem(job, hold);
    }
    // Workers may still be inside items they took and will touch the job again afterwards;
    // returning before Running is 0 would leave them a dangling pointer.
    ended_.wait(hold, [&job] { return job.Running == 0; });
    if (job.Failure) {
        std::rethrow_exception(job.Failure);
    }
}

void TThreadPool::Serve() {
    std::unique_lock hold(lock_);
    for (;;) {
        work_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        RunItem(*jobs_.front(), hold);
    }
}
