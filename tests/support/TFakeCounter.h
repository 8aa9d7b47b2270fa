// SPDX-License-Identifier: MIT
#pragma once

#include "core/PerformanceCounter.h"

#include <cstdint>

// A counter that moves only as the test says: Set and Advance move its reading, and with
// AdvanceEveryReading every reading first moves it by that step. A frequency of 0 is a
// machine without a counter. It counts how often it was read.
class TFakeCounter final : public TPerformanceCounter {
public:
    explicit TFakeCounter(std::int64_t frequency = 100, std::int64_t reading = 0)
        : frequency_(frequency), reading_(reading) {}

    void Set(std::int64_t reading) { reading_ = reading; }
    void Advance(std::int64_t ticks) { reading_ += ticks; }
    void AdvanceEveryReading(std::int64_t step) { step_ = step; }
    int Reads() const { return reads_; }

    std::int64_t Frequency() const override { return frequency_; }
    std::int64_t Reading() const override {
        ++reads_;
        reading_ += step_;
        return reading_;
    }

private:
    std::int64_t frequency_;
    mutable std::int64_t reading_;
    std::int64_t step_ = 0;
    mutable int reads_ = 0;
};
