// SPDX-License-Identifier: MIT
#pragma once

#include "core/PerformanceCounter.h"

#include <cstdint>

// A stopwatch read without being stopped: Elapsed gives the seconds since the last Reset
// and leaves the start where it was. A counter that reads below the start (one that ran
// backwards) is survived: the time measured up to the last good reading is carried over
// and the measurement goes on from the new reading. Without a counter every reading is 0.
class THighResTimer {
public:
    // The counter must outlive the stopwatch. Construction performs a Reset.
    explicit THighResTimer(const TPerformanceCounter& counter);

    void Reset();
    // Seconds since the last Reset, in extended precision and not rounded to double.
    long double Elapsed();

    std::int64_t StartCount() const { return startCount_; }
    std::int64_t NowCount() const { return nowCount_; }
    std::int64_t Frequency() const { return frequency_; }
    double Accumulated() const { return accumulated_; }
    double LastTicks() const { return lastTicks_; }
    bool Unavailable() const { return unavailable_; }

private:
    const TPerformanceCounter& counter_;
    std::int64_t startCount_ = 0;
    std::int64_t nowCount_ = 0;
    std::int64_t frequency_ = 0;
    double accumulated_ = 0;
    double lastTicks_ = 0;
    bool unavailable_ = false;
};
