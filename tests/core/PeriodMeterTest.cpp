// SPDX-License-Identifier: MIT
#include "core/PeriodMeter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Checks a running mean kept as a sum and a count, where one call adds an interval and returns the
// new mean. Two tests cover ordinary use with a restart, and the step past the largest count.
constexpr std::uint32_t MaxCount = std::numeric_limits<std::uint32_t>::max();

TEST(PeriodMeter, AveragesTheCountedIntervals) {
    TPeriodMeter meter{};
    const struct {
        long double Seconds;
        double Sum, Mean;
    } crossings[] = {{1.0L, 1, 1}, {2.0L, 3, 1.5}, {0.0L, 3, 1}, {0.5L, 3.5, 0.875}};
    std::uint32_t count = 0;
    // The meter carries over from row to row: 1 + 2 + 0 + 0.5 gives 3.5 over four intervals, so
    // 0.875. The zero interval counts too and lowers the mean from 1.5 to 1.
    for (const auto& c : crossings) {
        EXPECT_EQ(meter.Count(c.Seconds), c.Mean);
        EXPECT_EQ(meter.PeriodCount, ++count);
        EXPECT_EQ(meter.PeriodSum, c.Sum);
    }
    meter.Restart();
    EXPECT_EQ(meter.PeriodCount, 0u);
    EXPECT_EQ(meter.PeriodSum, 0);
    EXPECT_EQ(meter.Count(0.25L), 0.25);
}

TEST(PeriodMeter, StartsAgainAfterTheLargestCount) {
    const struct {
        std::uint32_t Count;
        double Sum;
        std::uint32_t ExpectedCount;
        double ExpectedSum, ExpectedMean;
    } cases[] = {
        {MaxCount - 1, 4294967294.0, MaxCount, 4294967296.0, 4294967296.0 / MaxCount},
        {MaxCount, 1e9, 1, 2, 2},
    };
    // One more than MaxCount would wrap the divisor to 0, so the old sum goes with the old count
    // and 2 becomes the first interval of a new mean.
    for (const auto& c : cases) {
        TPeriodMeter meter{c.Sum, c.Count};
        EXPECT_EQ(meter.Count(2.0L), c.ExpectedMean) << c.Count;
        EXPECT_EQ(meter.PeriodCount, c.ExpectedCount) << c.Count;
        EXPECT_EQ(meter.PeriodSum, c.ExpectedSum) << c.Count;
    }
}

} // namespace
