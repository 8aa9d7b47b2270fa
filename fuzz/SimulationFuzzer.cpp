// SPDX-License-Identifier: MIT
// Twelve start values from the input's first 96 bytes, each any double that StrToFloat can
// give (the bits of a NaN or an infinity are moved to a finite value), read in Run's order,
// then a run of up to 2000 ticks into a picture of exactly 800 * 600 * 3 bytes.
// Properties: no undefined behaviour and no access outside the picture (the sanitizers);
// after Start and after every tick that moved, the pixel fields hold Model.Pixel(), which
// is the truncated extended sum whenever that fits 32 bits and nothing otherwise; the
// previous pixel is the one before; Crossed is reported exactly for a counted crossing; a
// Runaway tick comes only when the motion left what the pixel fields hold, changes neither
// the pixel fields nor the picture, and ends the run; and the picture holds exactly the
// walks' points inside it, in white, on black.
#include "core/Exceptions.h"
#include "core/OscillatorModel.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "core/TQZ_ParaLine.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/PictureOracle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace {

using fuzz_check::Require;
using picture_oracle::Height;
using picture_oracle::Width;

constexpr int kTicks = 2000;
constexpr std::ptrdiff_t kBytesPerLine = std::ptrdiff_t{Width} * 3;
constexpr std::size_t kPictureBytes = std::size_t{Width} * Height * 3;

// A NaN or infinity has the all-ones exponent; one less keeps the value finite and huge.
double Finite(double value) {
    if (std::isfinite(value)) {
        return value;
    }
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 52));
}

// The pixel of a summed coordinate, from the extended sum's truncation, when it is finite
// and a signed 32-bit value.
std::optional<std::int32_t> Truncated(long double sum) {
    const long double t = std::trunc(sum);
    if (!std::isfinite(t) || t < std::numeric_limits<std::int32_t>::min() ||
        t > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(t);
}

struct TExpectedPixel {
    std::optional<std::int32_t> X;
    std::optional<std::int32_t> Y;
    bool Fits() const { return X && Y; }
};

TExpectedPixel ExpectedPixel(const TOscillatorModel& m) {
    return {Truncated(static_cast<long double>(m.X[0]) + m.X[1] + 400),
            Truncated(static_cast<long double>(m.Y[0]) + m.Y[1] + 300)};
}

bool AllFinite(const TOscillatorModel& m) {
    for (int i = 0; i < 2; ++i) {
        for (const double v : {m.X[i], m.VX[i], m.Y[i], m.VY[i]}) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return true;
}

std::string PixelText(std::int32_t x, std::int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The pixel fields agree with Model.Pixel(), and Model.Pixel() with the truncated sums.
void CheckPixel(const TSimulation& sim, const std::string& when) {
    const auto pixel = sim.Model.Pixel();
    const TExpectedPixel expected = ExpectedPixel(sim.Model);
    Require(pixel && expected.Fits() && pixel->X == *expected.X && pixel->Y == *expected.Y,
            [&] { return when + ": Model.Pixel() is not the truncated sums"; });
    Require(sim.PixX == pixel->X && sim.PixY == pixel->Y, [&] {
        return when + ": pixel fields " + PixelText(sim.PixX, sim.PixY) + ", Model.Pixel() " +
               PixelText(pixel->X, pixel->Y);
    });
}

void Plot(std::uint8_t* picture, const walk_oracle::TSegment& s) {
    picture_oracle::ForEachInsideStep(s, [picture](std::int64_t, walk_oracle::TPoint p) {
        std::fill_n(picture + p.Y * kBytesPerLine + std::ptrdiff_t{p.X} * 3, 3, 0xFF);
    });
}

void CheckPicture(const std::uint8_t* actual, const std::uint8_t* expected,
                  const std::string& when) {
    // memcmp first: a comparison loop here would be traced byte by byte by the fuzzer.
    if (std::memcmp(actual, expected, kPictureBytes) == 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(
        std::mismatch(expected, expected + kPictureBytes, actual).first - expected);
    const auto pixel = static_cast<std::int32_t>(at / 3);
    fuzz_check::Fail(when + ": picture differs at pixel " +
                     PixelText(pixel % Width, pixel / Width) + " byte " + std::to_string(at % 3));
}

void Run(const std::array<double, 12>& values) {
    TSimulation sim{};
    try {
        ReadStartValues(sim.Model, values);
    } catch (const Exception&) {
        return; // a start value the program refuses
    }
    const bool started = sim.Start();
    Require(started == ExpectedPixel(sim.Model).Fits(), [&] {
        return std::string("Start() is ") + (started ? "true" : "false") +
               " against the start pixel's sums";
    });
    if (!started) {
        return;
    }
    CheckPixel(sim, "after Start");

    // Exactly the picture's bytes, so that the address sanitizer sees any write beyond; kept
    // from input to input, since fresh pages for each would cost more than the run.
    static const auto bits = std::make_unique<std::uint8_t[]>(kPictureBytes);
    static const auto expected = std::make_unique<std::uint8_t[]>(kPictureBytes);
    std::memset(bits.get(), 0, kPictureBytes);
    std::memset(expected.get(), 0, kPictureBytes);
    TQZ_ParaLine line;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const std::string when = "tick " + std::to_string(tick);
        const TSimulation before = sim;
        const TTickOutcome outcome = sim.Tick(line, TTraceRaster{bits.get(), kBytesPerLine});
        if (outcome == TTickOutcome::Runaway) {
            Require(!AllFinite(sim.Model) || !ExpectedPixel(sim.Model).Fits(),
                    [&] { return when + ": Runaway while the pixel fits"; });
            Require(sim.OldPixX == before.OldPixX && sim.OldPixY == before.OldPixY &&
                        sim.PixX == before.PixX && sim.PixY == before.PixY,
                    [&] { return when + ": Runaway changed the pixel fields"; });
            break;
        }
        Require(AllFinite(sim.Model), [&] { return when + ": moved with a non-finite state"; });
        CheckPixel(sim, when);
        Require(sim.OldPixX == before.PixX && sim.OldPixY == before.PixY,
                [&] { return when + ": previous pixel is not the one before"; });
        const bool counted =
            before.PixY < 300 && sim.PixY >= 300 && before.PixX > 400 && sim.PixX > 400;
        Require((outcome == TTickOutcome::Crossed) == counted, [&] {
            return when + ": crossing " + PixelText(before.PixX, before.PixY) + " -> " +
                   PixelText(sim.PixX, sim.PixY) + " reported wrongly";
        });
        Plot(expected.get(), {before.PixX, before.PixY, sim.PixX, sim.PixY});
    }
    CheckPicture(bits.get(), expected.get(), "after the run");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<double, 12> values{};
    std::memcpy(values.data(), data, std::min(size, sizeof values));
    for (double& v : values) {
        v = Finite(v);
    }
    Run(values);
    return 0;
}
