// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

// Two doubles bit for bit (a zero's sign and a NaN's payload too), both shown in hex when not.
inline ::testing::AssertionResult SameDoubleBits(double actual, double x87) {
    if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(x87)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << "got " << actual << ", x87 " << x87;
}
