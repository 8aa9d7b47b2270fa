// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The high-resolution counter the stopwatch reads: a count of ticks and the ticks per
// second. A frequency of 0 means the machine has no such counter.
class TPerformanceCounter {
public:
    virtual ~TPerformanceCounter() = default;
    virtual std::int64_t Frequency() const = 0;
    virtual std::int64_t Reading() const = 0;
};

// The system's monotonic clock, in nanoseconds.
class TSystemCounter final : public TPerformanceCounter {
public:
    std::int64_t Frequency() const override;
    std::int64_t Reading() const override;
};
