// SPDX-License-Identifier: MIT
#include "app/ProgressPacer.h"

#include "app/ProgressLine.h"

namespace {
// Shorter than the line's own interval, so that a due rewrite waits little.
constexpr std::chrono::milliseconds Period{100};
} // namespace

TProgressPacer::TProgressPacer(TProgressLine& line) : line_(line), thread_([this] { Run(); }) {}

TProgressPacer::~TProgressPacer() {
    {
        const std::scoped_lock hold(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void TProgressPacer::Run() {
    std::unique_lock hold(lock_);
    while (!wake_.wait_for(hold, Period, [this] { return stopping_; })) {
        // Not held while writing: a terminal that is not read must not hold up the stop.
        hold.unlock();
        line_.Refresh();
        hold.lock();
    }
}
