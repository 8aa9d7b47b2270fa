// SPDX-License-Identifier: MIT
// The core's tick (the x87 one or the portable one, whichever the build has) against the
// straightforward one over long runs: the same outcome, the same pixel fields and the same
// bits of the whole model after every tick, and the same picture at the end. Exits 1 at the
// first difference.

#include "bench/ReferenceTicks.h"
#include "bench/TraceCases.h"
#include "core/BitCast.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "core/TraceGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::ptrdiff_t BytesPerLine = std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel;

bool SameBits(double a, double b) {
    return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b);
}

// Every field to the bit, zeros' signs and NaNs' payloads included.
bool SameBits(const TOscillatorModel& a, const TOscillatorModel& b) {
    for (int i = 0; i < 2; ++i) {
        if (!SameBits(a.X[i], b.X[i]) || !SameBits(a.VX[i], b.VX[i]) || !SameBits(a.Y[i], b.Y[i]) ||
            !SameBits(a.VY[i], b.VY[i]) || !SameBits(a.CX[i], b.CX[i]) ||
            !SameBits(a.CV[i], b.CV[i])) {
            return false;
        }
    }
    return SameBits(a.A, b.A) && SameBits(a.B, b.B) && SameBits(a.Phase, b.Phase) &&
           SameBits(a.Angle, b.Angle) && SameBits(a.TimeStep, b.TimeStep) && SameBits(a.T, b.T);
}

// The first difference, or an empty text.
std::string Compare(const TTraceCase& c, std::uint64_t& ticks) {
    TSimulation fast{};
    ReadStartValues(fast.Model, c.Values);
    if (!fast.Start()) {
        return "the start state has no pixel";
    }
    TStraightforwardTick oracle(fast);
    std::vector<std::uint8_t> fastBytes(static_cast<std::size_t>(BytesPerLine) * Trace::Height);
    std::vector<std::uint8_t> oracleBytes(fastBytes.size());
    const TTraceRaster fastPicture{fastBytes.data(), BytesPerLine};
    const TTraceRaster oraclePicture{oracleBytes.data(), BytesPerLine};
    TQZ_ParaLine line;
    for (ticks = 1; ticks <= c.Ticks; ++ticks) {
        const TTickOutcome outcome = fast.Tick(line, fastPicture);
        const TTickOutcome expected = oracle.Tick(oraclePicture);
        if (outcome != expected) {
            return "the outcome differs";
        }
        if (fast.OldPixX != oracle.OldPixX || fast.OldPixY != oracle.OldPixY ||
            fast.PixX != oracle.PixX || fast.PixY != oracle.PixY) {
            return "the pixel fields differ";
        }
        if (!SameBits(fast.Model, oracle.Model)) {
            return "the model's bits differ";
        }
        if (outcome == TTickOutcome::Runaway) {
            break;
        }
    }
    if (fastBytes != oracleBytes) {
        return "the pictures differ";
    }
    return {};
}

} // namespace

int main() {
    std::printf("The %s tick against the straightforward one: states after every tick, "
                "pictures at the end\n\n",
                ORBILUX_X87_TICK ? "x87" : "portable");
    bool allSame = true;
    for (const TTraceCase& c : TraceCases()) {
        std::uint64_t ticks = 0;
        const std::string difference = Compare(c, ticks);
        const bool ranAway = ticks <= c.Ticks;
        std::printf("%-42s %9llu ticks%s  %s\n", c.Name.c_str(),
                    static_cast<unsigned long long>(ranAway ? ticks : c.Ticks),
                    ranAway && difference.empty() ? " (ran away)" : "           ",
                    difference.empty() ? "identical" : ("DIFFERENT: " + difference).c_str());
        allSame = allSame && difference.empty();
    }
    std::printf("\n");
    return allSame ? 0 : 1;
}
