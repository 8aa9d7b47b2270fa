// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The mean real time between counted crossings of one run.
struct TPeriodMeter {
    double PeriodSum = 0;          // seconds over the counted crossings
    std::uint32_t PeriodCount = 0; // counted crossings

    void Restart();

    // Counts one crossing whose interval took `seconds`; returns the new mean. After
    // 2^32 - 1 crossings the count starts again at 1 with this interval alone.
    double Count(long double seconds);
};
