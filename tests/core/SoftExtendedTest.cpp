// SPDX-License-Identifier: MIT
// The software extended type's hard cases against the processor's own x87 (on x86-64; the
// long differential check is bench/soft_extended_check.cpp).
#include "core/SoftExtended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

#include "tests/support/SameDoubleBits.h"
#include "tests/support/X87StepSequences.h"

namespace {

using Extended = long double;

// Splits the value by copying its bytes: on x86-64 the low 8 bytes hold the significand with its
// explicit leading bit, and the next 2 hold the sign and exponent. The padding after those 10
// bytes is not read. 1.0L gives 0x3FFF and 0x8000000000000000. Copying keeps a NaN's payload and
// its signalling state, which an arithmetic conversion could change.
TSoftExtended Soft(Extended x) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return TSoftExtended::FromBits(signAndExponent, significand);
}

// The inverse of Soft, writing the same two parts back to the same offsets. It also builds inputs
// that no plain literal gives, such as the NaN with significand 0xC000000000000123 in the table
// below, so it has to be defined before Cases.
Extended Hard(TSoftExtended x) {
    Extended value = 0;
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signAndExponent = x.SignAndExponent();
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

::testing::AssertionResult SameBits(TSoftExtended soft, Extended hard) {
    // Comparing the two parts as integers tells -0 from +0 and lets identical NaNs match; the
    // operator == would do the opposite in both cases.
    const TSoftExtended expected = Soft(hard);
    if (soft.SignAndExponent() == expected.SignAndExponent() &&
        soft.Significand() == expected.Significand()) {
        return ::testing::AssertionSuccess();
    }
    // Both values print in hex as sign-and-exponent, a colon and the significand, so 1.0 appears
    // as 3fff:8000000000000000.
    return ::testing::AssertionFailure()
           << std::hex << "soft " << soft.SignAndExponent() << ":" << soft.Significand() << ", x87 "
           << expected.SignAndExponent() << ":" << expected.Significand();
}

// This is 2^-16445, the last bit of a significand at the lowest exponent. SmallestNormal is
// 2^-16382, which is 2^63 times as large.
constexpr Extended Denormal = std::numeric_limits<Extended>::denorm_min();
constexpr Extended SmallestNormal = std::numeric_limits<Extended>::min();
constexpr Extended Largest = std::numeric_limits<Extended>::max();
constexpr Extended Epsilon = std::numeric_limits<Extended>::epsilon(); // 2^-63
const Extended QuietNaN = std::numeric_limits<Extended>::quiet_NaN();
const Extended SignallingNaN = std::numeric_limits<Extended>::signaling_NaN();
constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();

// One pair of operands for all the operators. What names the result that the row is chosen for,
// but every operator runs on it: Largest with Largest overflows in the sum and the product, while
// its differences are +0 and its quotients 1.
struct TCase {
    const char* What;
    Extended A;
    Extended B;
};

// Pairs on which sums, differences and products must round, carry, underflow, overflow
// and propagate exactly as the x87's.
const TCase Cases[] = {
    {"a tie, kept even", 1.0L, Epsilon / 2},
    {"a tie, rounded up to even", 1.0L + Epsilon, Epsilon / 2},
    {"just above a tie", 1.0L, Epsilon / 2 + Epsilon* Epsilon},
    {"a carry into the exponent", 2.0L - Epsilon, Epsilon},
    {"a carry from a tie into the exponent", 2.0L - Epsilon, Epsilon / 2},
    {"a cancellation to the last bit", 1.0L + Epsilon, -1.0L},
    {"a cancellation to one bit, far apart", 0x1p64L, -(0x1p64L - 1.0L)},
    {"operands 2^64 apart", 1.0L, 0x1p-65L},
    {"operands 2^200 apart", 1.0L, -0x1p-200L},
    {"denormals summed", Denormal, Denormal * 3},
    {"a denormal result", SmallestNormal, -SmallestNormal*(1 - Epsilon)},
    {"a denormal product", SmallestNormal, 0.75L},
    {"a denormal product's tie", Denormal * 3, 0.5L},
    {"a product underflowing to zero", Denormal, 0.25L},
    {"a product rounded up to the smallest denormal", Denormal, 0.75L},
    {"a product rounded up to the smallest normal", SmallestNormal*(1 - Epsilon), 1 + Epsilon},
    {"overflow", Largest, Largest},
    {"a quotient's tie", 1.0L + Epsilon, 2.0L},
    {"a quotient below the smallest normal", SmallestNormal, 3.0L},
    {"a quotient overflowing", Largest, 0.5L},
    {"a quotient of 1 by 3", 1.0L, 3.0L},
    {"overflow by rounding", Largest, 1 + Epsilon},
    {"x - x", 1.5L, -1.5L},
    {"-0 + -0", -0.0L, -0.0L},
    {"+0 + -0", 0.0L, -0.0L},
    {"zero times negative", 0.0L, -3.0L},
    {"infinities of opposite signs", Infinity, -Infinity},
    {"infinity times zero", Infinity, 0.0L},
    {"infinity and a number", -Infinity, 5.0L},
    {"a quiet NaN and a number", QuietNaN, 1.0L},
    {"a number and a negative NaN", 1.0L, -QuietNaN},
    {"a signalling NaN, made quiet", SignallingNaN, 2.0L},
    {"a quiet NaN beats a signalling one", SignallingNaN, -QuietNaN},
    {"two NaNs: the larger significand", -QuietNaN,
     Hard(TSoftExtended::FromBits(0x7FFF, 0xC000000000000123))},
    {"two NaNs of one significand: the positive one", -QuietNaN, QuietNaN},
};

class SoftExtendedCase : public ::testing::TestWithParam<TCase> {};

// Both sides start from the same bits: the soft operators work on the converted operands, the
// native long double operators on the originals. The expected results are therefore not written in
// the table, and a new row needs only its two operands.
TEST_P(SoftExtendedCase, AddsSubtractsMultipliesAndComparesAsTheX87) {
    const TCase& c = GetParam();
    const TSoftExtended a = Soft(c.A);
    const TSoftExtended b = Soft(c.B);
    EXPECT_TRUE(SameBits(a + b, c.A + c.B)) << "+";
    EXPECT_TRUE(SameBits(a - b, c.A - c.B)) << "-";
    // The swapped difference is not just the first one negated: for equal finite operands, both
    // orders give +0.
    EXPECT_TRUE(SameBits(b - a, c.B - c.A)) << "- swapped";
    EXPECT_TRUE(SameBits(a * b, c.A * c.B)) << "*";
    // Dividing in both orders also reaches division by zero from rows written for other operators:
    // 0 and -3 give -0 one way and -infinity the other, and -0 by -0 gives a NaN.
    EXPECT_TRUE(SameBits(a / b, c.A / c.B)) << "/";
    EXPECT_TRUE(SameBits(b / a, c.B / c.A)) << "/ swapped";
    EXPECT_EQ(a.IsFinite(), std::isfinite(c.A));
    // Negation flips only the sign bit, for zeros and NaNs too. A signalling NaN therefore stays
    // signalling here, while the arithmetic above makes it quiet.
    EXPECT_TRUE(SameBits(-a, -c.A)) << "unary -";
    // The sum is rounded a second time here, from 64 bits to 53. In the row just above a tie, the
    // sum first becomes 1 + 2^-63 and then exactly 1 as a double.
    EXPECT_TRUE(SameDoubleBits(static_cast<double>(a + b), static_cast<double>(c.A + c.B)))
        << "to double";
    // With a NaN operand all three comparisons are false, so >= can't be written as the negation
    // of <. The zeros of opposite sign must compare equal although their bits differ.
    EXPECT_EQ(a < b, c.A < c.B);
    EXPECT_EQ(a == b, c.A == c.B);
    EXPECT_EQ(a >= b, c.A >= c.B);
}

// The name is built from the index because gtest takes only letters, digits and underscores there,
// and the descriptions contain spaces. Counting starts at 0, so Case0 is the first row, and
// inserting a row renames those after it.
INSTANTIATE_TEST_SUITE_P(HardCases, SoftExtendedCase, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A and B are the factors and C the addend. The same three numbers also serve as C - A * B and as
// A + C, so each row feeds three checks.
struct TFusedCase {
    const char* What;
    double A, B, C;
};

// The double rounding of the fused step: the product and the sum each rounded to 64 bits,
// the sum then to 53, where one rounding of the exact value would differ; and its edges.
const TFusedCase FusedCases[] = {
    // 1 + 2^-53 + 2^-64 - 2^-117: the 64-bit rounding makes a tie for the 53-bit one.
    {"a tie made by the first rounding", 1.0 + 0x1p-52, 0x1p-53 + 0x1p-64, 1.0},
    {"a product's tie at 64 bits", 1.0 + 0x1p-52, 1.0 + 0x1p-12, 0.0},
    {"a product twice rounded", 1.0 + 0x1p-30, 1.0 + 0x1p-34, 0x1p-200},
    {"a sum whose bits cancel", 3.0, 1.0 / 3.0, -1.0},
    {"a sum exactly zero", 2.0, 3.0, -6.0},
    {"a sum to a double denormal", 0x1p-1000, 0x1p-60, -0x1p-1060 * 0.75},
    {"a sum overflowing a double", 0x1p1000, 0x1p23, 0x1p1023},
    {"a product of a zero", 0.0, -5.0, -0.0},
    {"a product of a denormal", 0x1p-1070, 3.0, 1.0},
    {"a NaN addend", 2.0, 3.0, std::numeric_limits<double>::quiet_NaN()},
    {"an infinite product", std::numeric_limits<double>::infinity(), 0.0, 1.0},
    {"operands far apart", 1.0, 0x1p-80, 1.0},
};

class SoftExtendedFusedCase : public ::testing::TestWithParam<TFusedCase> {};

TEST_P(SoftExtendedFusedCase, RoundsTwiceAsTheX87) {
    const TFusedCase& c = GetParam();
    // In the row with the product's tie, the exact product is 1 + 2^-12 + 2^-52 + 2^-64. Its last
    // term is half a unit at 64 bits, and the tie goes to even, so the term is lost before C is
    // added.
    EXPECT_TRUE(SameDoubleBits(TSoftExtended::SumOfProductToDouble(c.A, c.B, c.C),
                               X87SumOfProduct(c.A, c.B, c.C)));
    // The minuend comes first here, so the arguments are C, A, B. The row 2, 3, -6 gives zero in
    // the sum above but -6 - 6 = -12 here.
    EXPECT_TRUE(SameDoubleBits(TSoftExtended::DifferenceOfProductToDouble(c.C, c.A, c.B),
                               X87DifferenceOfProduct(c.C, c.A, c.B)));
    // Widening one operand makes the addition run in 64 bits, and the outer cast then rounds to
    // 53. Without the inner cast, it would be a double addition, rounded only once.
    EXPECT_TRUE(SameDoubleBits(TSoftExtended::SumToDouble(c.A, c.C),
                               static_cast<double>(static_cast<Extended>(c.A) + c.C)));
}

INSTANTIATE_TEST_SUITE_P(HardCases, SoftExtendedFusedCase, ::testing::ValuesIn(FusedCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SoftExtended, ConvertsDoublesAndRoundsToThemAsTheX87) {
    // Widening a double is exact. The smallest double denormal, 2^-1074, is a normal number in the
    // extended type's wider exponent range, so its significand has to be shifted up to set the
    // leading bit. A signalling NaN comes out quiet.
    for (const double d :
         {0.0, -0.0, 1.0, 0x1p-1074, -0x1.fffffffffffffp-1023, 0x1p-1022,
          std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN()}) {
        EXPECT_TRUE(SameBits(TSoftExtended(d), static_cast<Extended>(d))) << d;
    }
    // Ties at 53 bits, a double's denormals and its overflow.
    for (const Extended x :
         {1.0L + 0x1p-53L, 1.0L + 0x3p-53L, 0x1p-1075L, 0x3p-1076L, 0x1p-1080L,
          0x1.fffffffffffff8p1023L, 0x1p1024L, -Largest, SmallestNormal, -QuietNaN}) {
        // 1 + 2^-53 is a tie and goes down to 1, while 1 + 3 * 2^-53 goes up to 1 + 2^-51. 2^-1075
        // is a tie between zero and the least denormal and becomes 0, but 3 * 2^-1076 rounds up to
        // 2^-1074. 0x1.fffffffffffff8p1023 is a tie that goes up to infinity.
        EXPECT_TRUE(SameDoubleBits(static_cast<double>(Soft(x)), static_cast<double>(x)));
    }
}

TEST(SoftExtended, TruncatesToInt32OrFailsAsThePixelCheck) {
    // The range applies to the truncated value, so anything strictly between -2^31 - 1 and 2^31
    // fits: 2147483647.99 and -2147483648.99 still do, 2147483648 and -2147483649 do not.
    // Infinities and NaNs fail as well.
    struct {
        Extended Value;
        bool Fits;
        std::int32_t Truncated;
    } const cases[] = {
        {2147483647.99L, true, 2147483647},
        {2147483648.0L, false, 0},
        {-2147483648.99L, true, -2147483647 - 1},
        {-2147483649.0L, false, 0},
        {-0.99L, true, 0},
        {Denormal, true, 0},
        {Infinity, false, 0},
        {QuietNaN, false, 0},
        {-7.5L, true, -7},
    };
    for (const auto& c : cases) {
        // The preset differs from every expected result, so a call that reports success without
        // storing a value is noticed.
        std::int32_t truncated = 12345;
        EXPECT_EQ(Soft(c.Value).TruncateToInt32(truncated), c.Fits) << static_cast<double>(c.Value);
        // After a failure only the return value is checked; what the output then holds is left
        // open.
        if (c.Fits) {
            EXPECT_EQ(truncated, c.Truncated);
        }
    }
}

} // namespace

#endif
