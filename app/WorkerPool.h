// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that share out the indices of one job at a time. The caller's thread works
// too, so a pool of one worker starts no thread at all.
class TWorkerPool {
public:
    // The processors this process may run on (its affinity, as taskset sets it), at least 1.
    static unsigned AvailableProcessors();

    // Up to `workers` workers, the caller's thread among them: fewer when the system has no
    // more threads to give.
    explicit TWorkerPool(unsigned workers);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    unsigned Workers() const { return static_cast<unsigned>(threads_.size()) + 1; }

    // Calls job(i) for every i < count, spread over the workers, and returns when all are
    // done. The first exception a call throws is thrown here, once every call has ended.
    void ForEach(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    void Serve();
    void Work();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;     // the next index to hand out
    std::size_t finished_ = 0; // indices whose call has ended
    std::size_t round_ = 0;    // counts the jobs, so that a thread takes each one once
    std::exception_ptr failure_;
    bool stopping_ = false;
};
