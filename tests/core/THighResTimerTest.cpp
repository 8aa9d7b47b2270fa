// SPDX-License-Identifier: MIT
#include "core/THighResTimer.h"

#include "tests/support/TFakeCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace {

struct TFields {
    std::int64_t StartCount, NowCount;
    double Accumulated, LastTicks;
};

void ExpectFields(const THighResTimer& timer, const TFields& expected) {
    EXPECT_EQ(timer.StartCount(), expected.StartCount);
    EXPECT_EQ(timer.NowCount(), expected.NowCount);
    EXPECT_EQ(timer.Accumulated(), expected.Accumulated);
    EXPECT_EQ(timer.LastTicks(), expected.LastTicks);
}

TEST(THighResTimer, ConstructionReadsTheFrequencyThenResets) {
    TFakeCounter counter(100, 500);
    const THighResTimer timer(counter);
    EXPECT_EQ(timer.Frequency(), 100);
    EXPECT_FALSE(timer.Unavailable());
    EXPECT_EQ(counter.Reads(), 1);
    ExpectFields(timer, {500, 0, 0, 0});
}

TEST(THighResTimer, MeasuresFromTheStartAndFoldsABackwardsReading) {
    TFakeCounter counter(100, 0);
    THighResTimer timer(counter);
    counter.Set(500);
    timer.Reset();
    const struct {
        bool Reset;
        std::int64_t Reading;
        long double Result;
        TFields After;
    } steps[] = {
        {false, 650, 1.5L, {500, 650, 0, 150}},
        // Reading again does not restart the measurement.
        {false, 700, 2.0L, {500, 700, 0, 200}},
        // Below the start: the 2 seconds up to the last good reading are kept.
        {false, 400, 2.0L, {400, 400, 2.0, 0}},
        {false, 425, 2.25L, {400, 425, 2.0, 25}},
        {false, 300, 2.25L, {300, 300, 2.25, 0}},
        {true, 430, 0, {430, 300, 0, 0}},
        // A zero difference takes the usual path.
        {false, 430, 0.0L, {430, 430, 0, 0}},
    };
    for (const auto& step : steps) {
        counter.Set(step.Reading);
        if (step.Reset) {
            timer.Reset();
        } else {
            EXPECT_EQ(timer.Elapsed(), step.Result) << "at " << step.Reading;
        }
        ExpectFields(timer, step.After);
    }
}

TEST(THighResTimer, BackwardsFirstReadingGivesZeroAndRestarts) {
    // The period meter's use: read, then Reset. The backwards interval adds nothing and the
    // next one is measured from the Reset.
    TFakeCounter counter(100, 500);
    THighResTimer timer(counter);
    counter.Set(499);
    EXPECT_EQ(timer.Elapsed(), 0);
    ExpectFields(timer, {499, 499, 0, 0});
    counter.Set(450);
    timer.Reset();
    counter.Set(600);
    EXPECT_EQ(timer.Elapsed(), 1.5L);
}

TEST(THighResTimer, WithoutACounterReadsZeroAndTouchesNothing) {
    TFakeCounter counter(0, 77);
    THighResTimer timer(counter);
    EXPECT_TRUE(timer.Unavailable());
    ExpectFields(timer, {77, 0, 0, 0});
    for (const std::int64_t reading : {1000, 10, 77}) {
        counter.Set(reading);
        EXPECT_EQ(timer.Elapsed(), 0);
        ExpectFields(timer, {77, 0, 0, 0});
    }
    EXPECT_EQ(counter.Reads(), 1);
    // Reset still takes its reading.
    counter.Set(5);
    timer.Reset();
    EXPECT_EQ(counter.Reads(), 2);
    EXPECT_EQ(timer.StartCount(), 5);
}

TEST(THighResTimer, TakesTheSignedDifferenceOfExtremeReadings) {
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t Start, Now;
        long double Result;
        double LastTicks;
    } cases[] = {
        // The 64-bit difference wraps: just past the largest reading is one tick later...
        {Max, Min, 0.01L, 1},
        // ... and the reverse is one tick back, a fold.
        {Min, Max, 0, 0},
        // Beyond 2^53 ticks the count is rounded to the nearest double.
        {0, (std::int64_t{1} << 53) + 1, 0x1p53L / 100, 0x1p53},
    };
    for (const auto& c : cases) {
        TFakeCounter counter(100, c.Start);
        THighResTimer timer(counter);
        counter.Set(c.Now);
        EXPECT_EQ(timer.Elapsed(), c.Result) << c.Start << " -> " << c.Now;
        EXPECT_EQ(timer.LastTicks(), c.LastTicks);
    }
}

TEST(THighResTimer, ReturnsTheQuotientUnrounded) {
    TFakeCounter counter(3, 0);
    THighResTimer timer(counter);
    counter.Set(1);
    EXPECT_EQ(timer.Elapsed(), 1.0L / 3);
}

// The system's counter is its monotonic clock in nanoseconds: the timer's readings lie
// between the clock's readings just before and just after each, however long each took.
TEST(THighResTimer, RunsOnTheSystemCounter) {
    const auto clock = [] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    };
    const TSystemCounter counter;
    EXPECT_EQ(counter.Frequency(), 1'000'000'000);
    const std::int64_t before = clock();
    THighResTimer timer(counter);
    const std::int64_t between = clock();
    timer.Elapsed();
    const std::int64_t after = clock();
    EXPECT_FALSE(timer.Unavailable());
    EXPECT_LE(before, timer.StartCount());
    EXPECT_LE(timer.StartCount(), between);
    EXPECT_LE(between, timer.NowCount());
    EXPECT_LE(timer.NowCount(), after);
}

} // namespace
