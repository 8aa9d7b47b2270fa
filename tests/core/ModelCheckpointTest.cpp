// SPDX-License-Identifier: MIT
#include "core/ModelCheckpoint.h"

#include "core/BitCast.h"
#include "tests/support/WindowSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Every field of the two models, bit for bit.
bool SameBits(const TOscillatorModel& a, const TOscillatorModel& b) {
    const auto fields = [](const TOscillatorModel& m) {
        return std::array<double, 18>{m.X[0],  m.X[1],  m.VX[0], m.VX[1], m.Y[0],     m.Y[1],
                                      m.VY[0], m.VY[1], m.CX[0], m.CX[1], m.CV[0],    m.CV[1],
                                      m.A,     m.B,     m.Phase, m.Angle, m.TimeStep, m.T};
    };
    const auto first = fields(a);
    const auto second = fields(b);
    return std::equal(first.begin(), first.end(), second.begin(), [](double x, double y) {
        return BitCast<std::uint64_t>(x) == BitCast<std::uint64_t>(y);
    });
}

// From a checkpoint taken at the start or part way, any later state of the run comes back to
// the bit, while the bodies move and after friction has stopped them; the checkpoint itself
// is at its own tick count.
TEST(ModelCheckpoint, MakesEveryLaterStateOfTheRunAgain) {
    TOscillatorModel model = StartedWindowSimulation().Model;
    TModelCheckpoint atStart;
    atStart.Take(model, 0);
    TModelCheckpoint partWay;
    for (std::uint64_t ticks = 1; ticks <= 20'000; ++ticks) {
        model.Tick();
        if (ticks == 7'000) {
            partWay.Take(model, ticks);
        }
        if (ticks == 6'999 || ticks == 7'000 || ticks == 7'001 || ticks == 20'000) {
            EXPECT_TRUE(SameBits(atStart.After(ticks), model)) << ticks;
        }
        if (ticks >= 7'000 && ticks % 4'321 == 0) {
            EXPECT_TRUE(SameBits(partWay.After(ticks), model)) << ticks;
        }
    }
    EXPECT_TRUE(SameBits(partWay.After(7'000), partWay.Model));
}

} // namespace
