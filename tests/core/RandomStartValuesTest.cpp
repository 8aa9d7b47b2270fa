// SPDX-License-Identifier: MIT
#include "core/RandomStartValues.h"

#include "core/Simulation.h"
#include "core/SplitMix64.h"
#include "core/StrToFloat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// Checks the random generator and the start values drawn from it, from the raw numbers up to a
// started simulation. The generator is held to known outputs and to its bounded draw. The start
// value texts are then compared with fixed ones for one seed, and read back as numbers for a
// thousand seeds to see that they fit their ranges and can start a run.
TEST(SplitMix64, GivesTheGeneratorsPublishedSequence) {
    TSplitMix64 random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(random.Next(), 0x06C45D188009454FULL);
}

// The bound is inclusive: Below(6) can give 0 to 6, which is why seven different values are
// expected. The seed is fixed, so the outcome is the same on each run.
TEST(SplitMix64, DrawsEveryWholeNumberOfARangeAndNoneBeyond) {
    TSplitMix64 random(42);
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::uint64_t draw = random.Below(6);
        ASSERT_LE(draw, 6U);
        seen.insert(draw);
    }
    EXPECT_EQ(seen.size(), 7U);
    // A bound of 0 leaves one possible value.
    EXPECT_EQ(random.Below(0), 0U);
    EXPECT_NO_THROW(random.Below(UINT64_MAX)); // the whole range, which has no modulo
}

// The same seed must give the same texts everywhere, so a seed makes its picture again. The
// texts were worked out apart from this code, by the generator's definition.
TEST(RandomStartValues, ASeedGivesFixedTextsInTheBoxesSeparator) {
    const auto dot = RandomStartValueTexts(1, TFormatSettings{});
    const std::array<std::string, StartValueCount> expected = {
        "152", "172", "30", "155", "1.47", "0.31", "39", "96", "0", "10", "17.26", "1.28"};
    EXPECT_EQ(dot, expected);
    const auto comma = RandomStartValueTexts(1, TFormatSettings{","});
    // With the comma turned back into a dot the texts must match, so the separator affects only
    // the spelling and not the numbers drawn.
    for (std::size_t i = 0; i < comma.size(); ++i) {
        std::string withDot = comma[i];
        std::replace(withDot.begin(), withDot.end(), ',', '.');
        EXPECT_EQ(withDot, dot[i]) << i;
    }
    EXPECT_NE(RandomStartValueTexts(2, TFormatSettings{}), dot);
}

TEST(RandomStartValues, EveryDrawIsOnItsRangesGridAndMakesARun) {
    const auto& ranges = RandomStartValueRanges();
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        const auto texts = RandomStartValueTexts(seed, TFormatSettings{});
        TStartValues values{};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double value = StrToFloat(texts[i], TFormatSettings{});
            // Scaled so that one grid step becomes 1: with two decimals, 1.47 becomes 147. The
            // check below allows a tiny error because most decimal fractions have no exact binary
            // form.
            const double steps = value * std::pow(10.0, ranges[i].Decimals);
            ASSERT_GE(value, ranges[i].Least) << seed << ' ' << i;
            ASSERT_LE(value, ranges[i].Most) << seed << ' ' << i;
            ASSERT_NEAR(steps, std::round(steps), 1e-9) << texts[i];
            values[i] = value;
        }
        TSimulation simulation{};
        ASSERT_NO_THROW(StartSimulation(simulation, values)) << seed;
    }
}

} // namespace
