// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TProgressLine;

// A thread that refreshes a progress line a few times a second while it lives, so that the
// line goes on while the job spends long in one call (drawing a picture, writing a file).
// The line decides what is shown and when, from its own counter: the pacer only wakes it.
class TProgressPacer {
public:
    // The line must outlive the pacer.
    explicit TProgressPacer(TProgressLine& line);
    ~TProgressPacer();
    TProgressPacer(const TProgressPacer&) = delete;
    TProgressPacer& operator=(const TProgressPacer&) = delete;

private:
    void Run();

    TProgressLine& line_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
