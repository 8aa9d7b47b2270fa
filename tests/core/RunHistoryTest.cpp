// SPDX-License-Identifier: MIT
#include "core/RunHistory.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Start values told apart by their first value.
TStartValues Values(double a1) {
    TStartValues values{};
    values[0] = a1;
    return values;
}

// Turns a refusal into -1, a first value that no test here stores, so one comparison tells both
// whether there was an entry and which one.
double First(const std::optional<TStartValues>& values) {
    return values ? (*values)[0] : -1;
}

TEST(RunHistory, IsEmptyBeforeTheFirstRun) {
    TRunHistory history;
    EXPECT_FALSE(history.Current());
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_FALSE(history.Back());
    EXPECT_FALSE(history.Forward());
}

// Back and Forward move the current entry and return the one they arrive at; at either end they
// return nothing.
TEST(RunHistory, GoesBackAndForwardAndStopsAtEitherEnd) {
    TRunHistory history;
    for (const double a1 : {1.0, 2.0, 3.0}) {
        history.Add(Values(a1));
    }
    EXPECT_EQ(First(history.Current()), 3);
    EXPECT_FALSE(history.Forward());
    EXPECT_EQ(First(history.Back()), 2);
    EXPECT_EQ(First(history.Back()), 1);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.Back());
    EXPECT_EQ(First(history.Current()), 1); // a refused Back changes nothing
    EXPECT_EQ(First(history.Forward()), 2);
    EXPECT_EQ(First(history.Forward()), 3);
    EXPECT_FALSE(history.CanGoForward());
}

TEST(RunHistory, ARunAfterGoingBackDropsTheEntriesAhead) {
    TRunHistory history;
    for (const double a1 : {1.0, 2.0, 3.0}) {
        history.Add(Values(a1));
    }
    history.Back();
    history.Back();
    // The history is 1, 2, 3 with 1 current, so adding 4 drops 2 and 3 and leaves 1, 4.
    history.Add(Values(4));
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(First(history.Back()), 1);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(First(history.Forward()), 4);
}

TEST(RunHistory, ARunOfTheCurrentValuesAddsNothingAndKeepsWhatIsAhead) {
    TRunHistory history;
    history.Add(Values(1));
    history.Add(Values(2));
    history.Back();
    history.Add(Values(1)); // Run pressed again on the values Back brought
    // Still there only because adding the current values again did not cut off what was ahead.
    EXPECT_EQ(First(history.Forward()), 2);
    history.Add(Values(2));
    EXPECT_EQ(First(history.Back()), 1);
    EXPECT_FALSE(history.CanGoBack());
    // Told apart bit for bit, as their texts are: -0 is not 0.
    history.Add(Values(-0.0));
    history.Add(Values(0.0));
    // Had 0 been taken for a repeat of -0, this step would have reached 1. The comparison itself
    // cannot tell the two zeros apart, hence the sign check after it.
    EXPECT_EQ(First(history.Back()), 0);
    EXPECT_TRUE(std::signbit((*history.Current())[0]));
}

// Five more entries than the bound are added, numbered from 0, so 0 to 4 fall out and 5 becomes
// the oldest. Walking back from the newest then takes one step fewer than there are entries.
TEST(RunHistory, KeepsTheNewestEntriesBeyondItsBound) {
    TRunHistory history;
    for (std::size_t i = 0; i < TRunHistory::MostEntries + 5; ++i) {
        history.Add(Values(static_cast<double>(i)));
    }
    std::size_t steps = 0;
    while (history.Back()) {
        ++steps;
    }
    EXPECT_EQ(steps, TRunHistory::MostEntries - 1);
    EXPECT_EQ(First(history.Current()), 5);
}

} // namespace
