// SPDX-License-Identifier: MIT
// The fast tick against the straightforward one over long runs: the same outcome, the same
// pixel fields and the same bits of the whole model after every tick, and the same picture
// at the end. Exits 1 at the first difference.

#include "bench/ReferenceTicks.h"
#include "core/BitCast.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "core/TraceGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct TCase {
    std::string Name;
    std::array<double, StartValueCount> Values; // in Run's order
    std::uint64_t Ticks;
};

constexpr std::ptrdiff_t BytesPerLine = std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel;

std::vector<TCase> Cases() {
    std::vector<TCase> cases = {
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
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> axis(-1000, 1000);
    std::uniform_real_distribution<double> degrees(-360, 360);
    std::uniform_real_distribution<double> stiffness(0, 20);
    std::uniform_real_distribution<double> friction(0, 5);
    for (int i = 1; i <= 6; ++i) {
        std::array<double, StartValueCount> values{};
        for (int body = 0; body < 2; ++body) {
            double* v = values.data() + std::ptrdiff_t{6} * body;
            v[0] = axis(random);
            v[1] = axis(random);
            v[2] = degrees(random);
            v[3] = degrees(random);
            v[4] = stiffness(random);
            v[5] = i % 2 == 0 ? 0 : friction(random);
        }
        cases.push_back({"random start values #" + std::to_string(i), values, 300'000});
    }
    return cases;
}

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
std::string Compare(const TCase& c, std::uint64_t& ticks) {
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
    std::printf("The fast tick against the straightforward one: states after every tick, "
                "pictures at the end\n\n");
    bool allSame = true;
    for (const TCase& c : Cases()) {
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
