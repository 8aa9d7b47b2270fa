// SPDX-License-Identifier: MIT
#include "core/THighResTimer.h"

THighResTimer::THighResTimer(const TPerformanceCounter& counter) : counter_(counter) {
    frequency_ = counter_.Frequency();
    unavailable_ = frequency_ == 0;
    Reset();
}

void THighResTimer::Reset() {
    // Read even without a counter: the reading is harmless and keeps Reset one path.
    startCount_ = counter_.Reading();
    lastTicks_ = 0;
    accumulated_ = 0;
}

long double THighResTimer::Elapsed() {
    if (unavailable_) {
        return 0;
    }
    nowCount_ = counter_.Reading();
    // The difference wraps like the signed 64-bit one would, without its undefined overflow.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(nowCount_) -
                                                 static_cast<std::uint64_t>(startCount_));
    const auto d = static_cast<double>(ticks);
    const auto frequency = static_cast<long double>(frequency_);
    if (d >= 0) {
        lastTicks_ = d;
        return d / frequency + accumulated_;
    }
    // The counter ran backwards: keep the time up to the last good reading and measure on
    // from this one. The stretch between the two readings is lost.
    accumulated_ = static_cast<double>(accumulated_ + lastTicks_ / frequency);
    startCount_ = nowCount_;
    lastTicks_ = 0;
    return accumulated_;
}
