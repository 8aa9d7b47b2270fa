// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A small pseudo-random generator of fixed definition (splitmix64), so that a seed gives the
// same numbers with every compiler, library and processor, which no standard distribution
// promises.
class TSplitMix64 {
public:
    explicit TSplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }

    // A whole number from 0 to `most`, each equally likely (no bias from a modulo: draws
    // beyond the last whole multiple of the range are drawn again).
    std::uint64_t Below(std::uint64_t most) {
        const std::uint64_t count = most + 1;
        if (count == 0) {
            return Next();
        }
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % count;
        std::uint64_t draw = Next();
        while (draw >= limit) {
            draw = Next();
        }
        return draw % count;
    }

private:
    std::uint64_t state_;
};
