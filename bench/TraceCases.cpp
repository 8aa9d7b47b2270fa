// SPDX-License-Identifier: MIT
#include "bench/TraceCases.h"

#include <cstddef>
#include <random>

namespace {

// A double in [low, high) from the generator's top 53 bits. std::uniform_real_distribution
// is not used: how it forms its value is the library's choice, in long double in one.
double Uniform(std::mt19937_64& random, double low, double high) {
    // An integer of 53 bits fits a double exactly, and so does its product with the power of two,
    // which lies from 0 to just below 1. A shifted value of 2^52 gives 0.5, which is 0 between
    // -1000 and 1000.
    const double unit = static_cast<double>(random() >> 11) * 0x1p-53;
    return low + (high - low) * unit;
}

} // namespace

std::vector<TTraceCase> TraceCases() {
    std::vector<TTraceCase> cases = {
        {"the window's values: both bodies stop",
         {300, 150, 0, 135, 1, 1, 100, 50, 0, 45, 16.05, 1},
         5'000'000},
        {"CV 0: the trace keeps moving",
         {300, 150, 0, 135, 1, 0, 100, 50, 0, 45, 16.05, 0},
         5'000'000},
        {"body #1 at rest at exactly zero",
         {0, 0, 0, 0, 1, 1, 100, 50, 0, 45, 16.05, 1},
         1'000'000},
        {"the trace outside the picture",
         {20000, 20000, 0, 0, 1, 0, 3000, 1000, 30, 10, 16.05, 0.5},
         1'000'000},
        {"runaway: a negative stiffness",
         {300, 150, 0, 135, -0.5, 1, 100, 50, 0, 45, 16.05, 1},
         100'000},
        {"runaway: a negative friction",
         {30, 15, 0, 135, 1, -2, 10, 5, 0, 45, 16.05, 0},
         1'000'000},
    };
    // The seed is fixed and the draws are made in a fixed order. One draw more or less changes
    // every random value after it, and with them the later cases.
    std::mt19937_64 random(2026);
    for (int i = 1; i <= 6; ++i) {
        TStartValues values{};
        for (int body = 0; body < 2; ++body) {
            // The second body's six values start at index 6.
            double* v = values.data() + std::ptrdiff_t{6} * body;
            v[0] = Uniform(random, -1000, 1000);
            v[1] = Uniform(random, -1000, 1000);
            v[2] = Uniform(random, -360, 360);
            v[3] = Uniform(random, -360, 360);
            v[4] = Uniform(random, 0, 20);
            // Cases with an even number have no friction and draw nothing here, so they use ten
            // random numbers where the odd ones use twelve.
            v[5] = i % 2 == 0 ? 0 : Uniform(random, 0, 5);
        }
        cases.push_back({"random start values #" + std::to_string(i), values, 300'000});
    }
    return cases;
}
