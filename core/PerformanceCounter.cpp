// SPDX-License-Identifier: MIT
#include "core/PerformanceCounter.h"

#include <chrono>

// Both methods share one unit: Reading casts the steady clock to nanoseconds, so Frequency is a
// constant billion.
std::int64_t TSystemCounter::Frequency() const {
    return 1'000'000'000;
}

std::int64_t TSystemCounter::Reading() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}
