// SPDX-License-Identifier: MIT
#include "app/WorkerPool.h"

#include <algorithm>
#include <sched.h>
#include <system_error>

// Shares out a job's indices between the calling thread and waiting ones. ForEach sets up the job
// under the mutex, raises the round and wakes the threads; they and the caller take indices in
// Work until none is left, and the last call to end releases the caller. There is one set of job
// fields, so one ForEach must return before the next begins.
unsigned TWorkerPool::AvailableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

TWorkerPool::TWorkerPool(unsigned workers) {
    // Counts from 1 because the caller is a worker too: 4 workers start 3 threads.
    for (unsigned i = 1; i < workers; ++i) {
        try {
            threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            break; // no more threads to be had: the work is shared among fewer
        }
    }
}

TWorkerPool::~TWorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void TWorkerPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& job) {
    {
        const std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        failure_ = nullptr;
        ++round_;
    }
    wake_.notify_all();
    Work();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ == count_; });
    // A thread that wakes late finds no job here and waits again, instead of calling a function
    // that may be gone.
    job_ = nullptr;
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void TWorkerPool::Serve() {
    std::size_t served = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != served; });
            if (stopping_) {
                return;
            }
            served = round_;
        }
        Work();
    }
}

void TWorkerPool::Work() {
    std::unique_lock lock(mutex_);
    while (job_ != nullptr && next_ < count_) {
        const std::size_t index = next_++;
        const std::function<void(std::size_t)>& job = *job_;
        // The job runs without the lock, or the calls would go one at a time.
        lock.unlock();
        std::exception_ptr failure;
        try {
            job(index);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !failure_) {
            failure_ = failure;
        }
        if (++finished_ == count_) {
            done_.notify_all();
        }
    }
}
