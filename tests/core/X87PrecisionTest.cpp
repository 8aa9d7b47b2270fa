// SPDX-License-Identifier: MIT
#include "core/X87Precision.h"

#include "core/BitCast.h"
#include "core/Simulation.h"
#include "core/TraceGeometry.h"
#include "tests/support/WindowSimulation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

#if ORBILUX_X87_TICK
std::uint16_t ControlWord() {
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
}

void SetControlWord(std::uint16_t control) {
    asm volatile("fldcw %0" : : "m"(control));
}

// Puts the test's thread's control word back however the test ends.
class TControlWordGuard {
public:
    TControlWordGuard() : saved_(ControlWord()) {}
    ~TControlWordGuard() { SetControlWord(saved_); }
    TControlWordGuard(const TControlWordGuard&) = delete;
    TControlWordGuard& operator=(const TControlWordGuard&) = delete;

private:
    std::uint16_t saved_;
};

// The window's run after a few thousand ticks: its positions and velocities by their bits.
std::vector<std::uint64_t> WindowRunBits() {
    TSimulation simulation = StartedWindowSimulation();
    std::vector<std::uint8_t> bytes(std::size_t{Trace::Width} * TTraceRaster::BytesPerPixel *
                                    Trace::Height);
    const TTraceRaster picture{bytes.data(),
                               std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel};
    TQZ_ParaLine line;
    for (int tick = 0; tick < 5000; ++tick) {
        simulation.Tick(line, picture);
    }
    std::vector<std::uint64_t> bits;
    const TOscillatorModel& m = simulation.Model;
    for (int body = 0; body < 2; ++body) {
        for (const double value : {m.X[body], m.Y[body], m.VX[body], m.VY[body]}) {
            bits.push_back(BitCast<std::uint64_t>(value));
        }
    }
    return bits;
}
#endif

// A thread that Windows starts has the x87 at a 53-bit significand: the model set up there
// runs in extended precision all the same, and leaves the thread so.
TEST(X87Precision, AModelSetUpWithADoubleSignificandRunsInExtendedPrecision) {
#if ORBILUX_X87_TICK
    const TControlWordGuard guard;
    const std::vector<std::uint64_t> expected = WindowRunBits();
    constexpr std::uint16_t WindowsThreadStart = 0x027F; // 53-bit significand
    SetControlWord(WindowsThreadStart);
    EXPECT_EQ(WindowRunBits(), expected);
    EXPECT_EQ(ControlWord(), 0x037F);
#else
    GTEST_SKIP() << "the tick here is not the x87's";
#endif
}

} // namespace
