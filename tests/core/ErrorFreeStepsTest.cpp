// SPDX-License-Identifier: MIT
// The tick's exact double steps on their hard cases: where they decide, the x87's own bits;
// where they cannot, they say so (the long differential check is
// bench/soft_extended_check.cpp).
#include "core/ErrorFreeSteps.h"

#include "core/DoubleLanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

#include "tests/support/SameDoubleBits.h"
#include "tests/support/X87StepSequences.h"

namespace {

using Oscillator::Both;
using Oscillator::TErrorFreeSteps;
using Oscillator::TLanes;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct TFusedCase {
    const char* What;
    double A, B, C;
    bool Decides; // a * b + c
};

const TFusedCase FusedCases[] = {
    // 1 + 2^-53 + 2^-70: the x87's 64 bits make it a tie, which goes to even, 1.
    {"a tie made by the 64-bit rounding", 0x1p-53, 1 + 0x1p-17, 1.0, true},
    {"just above that tie", 0x1p-53, 1 + 0x1p-9, 1.0, true},
    {"a product's tie at 64 bits", 1 + 0x1p-52, 1 + 0x1p-12, 0.0, true},
    // As the bodies at rest have them: the friction term nearly cancelled.
    {"a cancellation to an exact tie", -1.0, 0x1.24b3ffed7b2cp-7, -1.0, true},
    {"a velocity nearly cancelled", -0x1.fecb8f16b1d24p-1, 0x1.015bf9217271ap-5,
     0x1.fdf649c4e4d86p-6, true},
    {"a product on a binade's edge", 0.5, 4.0, 1.0, false},
    {"a sum exactly zero", 2.0, 3.0, -6.0, false},
    {"a zero factor", 0.0, -5.0, -0.0, false},
    {"a denormal factor", 0x1p-1070, 3.0, 1.0, false},
    {"a factor beyond 2^400", 0x1p500, 3.0, 1.0, false},
    {"an addend beyond 2^900", 3.0, 5.0, 0x1p950, false},
    {"a NaN addend", 2.0, 3.0, NaN, false},
    {"an infinite factor", Infinity, 2.0, 1.0, false},
    // The sum's lost bits and the product's rounding together need more than 53 bits.
    {"lost bits that no double holds", 1 + 0x1p-52, 0x1p-53 + 0x1p-64, 1.0, false},
};

class ErrorFreeFusedCase : public ::testing::TestWithParam<TFusedCase> {};

TEST_P(ErrorFreeFusedCase, DecidesAsTheX87OrDefers) {
    const TFusedCase& c = GetParam();
    TErrorFreeSteps sum;
    const double sumLane = sum.SumOfProduct(Both(c.A), Both(c.B), Both(c.C))[0];
    EXPECT_EQ(!sum.IsRare(), c.Decides);
    if (!sum.IsRare()) {
        EXPECT_TRUE(SameDoubleBits(sumLane, X87SumOfProduct(c.A, c.B, c.C)));
    }
    TErrorFreeSteps difference;
    const double differenceLane =
        difference.DifferenceOfProduct(Both(c.C), Both(c.A), Both(c.B))[0];
    if (!difference.IsRare()) {
        EXPECT_TRUE(SameDoubleBits(differenceLane, X87DifferenceOfProduct(c.C, c.A, c.B)));
    }
}

INSTANTIATE_TEST_SUITE_P(HardCases, ErrorFreeFusedCase, ::testing::ValuesIn(FusedCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ErrorFreeSteps, ARareLaneDefersBothAndTheOtherStaysRight) {
    TErrorFreeSteps steps;
    const TLanes sum =
        steps.SumOfProduct(TLanes{0x1p-53, 0.0}, TLanes{1 + 0x1p-17, 5.0}, TLanes{1.0, 1.0});
    EXPECT_TRUE(steps.IsRare());
    EXPECT_TRUE(SameDoubleBits(sum[0], 1.0));
}

TEST(ErrorFreeSteps, TheTimeStepsSumDecidesAsTheX87OrDefers) {
    const struct {
        double A, B;
        bool Decides;
    } cases[] = {
        {1.0, 0x1p-53 + 0x1p-70, true}, // a tie made by the 64-bit rounding
        {0x1.3p5, 0x1.015bf9217271ap-5, true},
        {1.0, -1.0, false}, // zero
        {1.0, 1.0, false},  // a power of two
        {0x1p950, 1.0, false},
        {0x1p-1000, 0x1p-1001, false}, // near the underflow
    };
    for (const auto& c : cases) {
        TErrorFreeSteps steps;
        const double lane = steps.Sum(Both(c.A), Both(c.B))[0];
        EXPECT_EQ(!steps.IsRare(), c.Decides) << c.A << " + " << c.B;
        if (!steps.IsRare()) {
            EXPECT_TRUE(
                SameDoubleBits(lane, static_cast<double>(static_cast<long double>(c.B) + c.A)));
        }
    }
}

TEST(ErrorFreeSteps, ThePixelSumsTruncateAsTheX87OrDefer) {
    const struct {
        double A, B, C;
        bool Decides;
    } cases[] = {
        {0.25, 0.125, 400.0, true},
        {-0.25, -401.0, 400.0, true},        // -1.25 truncates toward zero, to -1
        {0.5, 0.5 - 0x1p-40, 400.0, false},  // 2^-40 below 401
        {-0.5, 0x1p-40 - 0.5, 300.0, false}, // 2^-40 above 299: near the sign change too
        {0x1p28, 0.0, 400.0, false},         // beyond the range the bound holds in
        {0x1p40, -0x1p40, 400.0, false},     // a cancellation of large sums
        {NaN, 0.0, 400.0, false},
    };
    for (const auto& c : cases) {
        TLanes w{};
        const bool decides = TErrorFreeSteps::SumTruncatesAlike(Both(c.A), Both(c.B), Both(c.C), w);
        EXPECT_EQ(decides, c.Decides) << c.A << " + " << c.B << " + " << c.C;
        if (decides) {
            const long double x87 = std::trunc(static_cast<long double>(c.A) + c.B + c.C);
            EXPECT_EQ(static_cast<long double>(static_cast<std::int32_t>(w[0])), x87);
        }
    }
}

} // namespace

#endif
