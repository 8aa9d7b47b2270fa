// SPDX-License-Identifier: MIT
// The program's sine and cosine on cases that are hard to round, with the correctly rounded
// values MPFR gives (the millions of random arguments are bench/trig_check.cpp's).
#include "core/TrigExact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TCase {
    double Radians;
    bool Cosine;
    double Expected;
};

// Where the C library's result is one unit in the last place off, across the ranges; the
// double nearest pi/2 and the one nearest 29 pi/2 (within 2^-61 of it), whose reduction
// leaves only a few bits; and the largest angle the model takes.
const TCase Cases[] = {
    {0x1.32d152d4556f8p+0, true, 0x1.747ab42d537bdp-2},
    {0x1.6b50ee8eef0fp+0, true, 0x1.3546273beffd5p-3},
    {0x1.48bf49006fb7p+0, true, 0x1.21811513b62abp-2},
    {0x1.507cb711978d6p+10, true, 0x1.c67b97be936d3p-3},
    {0x1.ef091ff61b774p+21, true, 0x1.579b17180b3a7p-1},
    {0x1.260662cdc3645p+23, true, -0x1.effb228691aafp-3},
    {0x1.6c1ae501a32c2p+50, false, -0x1.2d09e7058ca79p-1},
    {0x1.8b5736d12857ep+49, false, 0x1.c46cbbfe275a5p-2},
    {0x1.5ea67b9814071p+51, true, -0x1.c4e3cbd63f6cfp-3},
    {0x1.7f7b330379d35p+49, true, -0x1.906bd12f05fe1p-3},
    {0x1.222814ce3de75p+49, true, 0x1.610795033b917p-3},
    {0x1.a9f82551f2efap+50, true, 0x1.1998043323265p-2},
    {0x1.921fb54442d18p+0, false, 1.0},
    {0x1.921fb54442d18p+0, true, 0x1.1a62633145c07p-54},
    {0x1.6c6cbc45dc8dep+5, false, 1.0},
    {0x1.6c6cbc45dc8dep+5, true, -0x1.6d61b58c99c43p-61},
    {0x1.fffffffffffffp+52, false, -0x1.c9176a7414f8fp-7},
    {0x1.fffffffffffffp+52, true, -0x1.fff33f44e67c2p-1},
};

TEST(TrigExact, RoundsHardCasesCorrectly) {
    for (const TCase& c : Cases) {
        const double result = c.Cosine ? TrigExact::Cos(c.Radians) : TrigExact::Sin(c.Radians);
        EXPECT_EQ(result, c.Expected) << std::hexfloat << (c.Cosine ? "cos " : "sin ") << c.Radians;
        // sin is odd, cos even.
        const double mirrored = c.Cosine ? TrigExact::Cos(-c.Radians) : -TrigExact::Sin(-c.Radians);
        EXPECT_EQ(mirrored, c.Expected) << std::hexfloat << c.Radians;
    }
}

TEST(TrigExact, KeepsZerosAndTinyAnglesAndRefusesWhatTheModelRefuses) {
    EXPECT_TRUE(std::signbit(TrigExact::Sin(-0.0)));
    EXPECT_FALSE(std::signbit(TrigExact::Sin(0.0)));
    EXPECT_EQ(TrigExact::Cos(-0.0), 1.0);
    // Below 2^-26 the sine rounds to the angle, below 2^-27 the cosine to 1.
    EXPECT_EQ(TrigExact::Sin(0x1.fffffffffffffp-27), 0x1.fffffffffffffp-27);
    EXPECT_EQ(TrigExact::Sin(-0x1p-1074), -0x1p-1074);
    EXPECT_EQ(TrigExact::Cos(0x1.fffffffffffffp-28), 1.0);
    EXPECT_EQ(TrigExact::Cos(0x1p-26), 0x1.fffffffffffffp-1);
    for (const double outside : {0x1p53, -0x1p60, std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(TrigExact::Sin(outside))) << outside;
        EXPECT_TRUE(std::isnan(TrigExact::Cos(outside))) << outside;
    }
}

} // namespace
