// SPDX-License-Identifier: MIT
#include "core/Simulation.h"

#include "core/BitCast.h"
#include "core/TraceGeometry.h"
#include "tests/support/WindowSimulation.h"
#include "tests/support/WindowStartValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

// Names for gtest's messages; internal to this test.
static std::ostream& operator<<(std::ostream& out, TTickOutcome outcome) {
    switch (outcome) {
    case TTickOutcome::Moved:
        return out << "Moved";
    case TTickOutcome::Crossed:
        return out << "Crossed";
    case TTickOutcome::Runaway:
        return out << "Runaway";
    }
    return out << "?";
}

namespace {

using TPoint = std::pair<std::int32_t, std::int32_t>;
using TPoints = std::set<TPoint>;

constexpr std::int32_t Sentinel = -123456;

// The window's start values read into the model, with the pixel fields not yet started.
TSimulation WindowValues() {
    TSimulation simulation{};
    simulation.OldPixX = simulation.OldPixY = simulation.PixX = simulation.PixY = Sentinel;
    ReadWindowStartValues(simulation.Model);
    return simulation;
}

// A summed coordinate half way into the pixel, so that truncation toward zero gives it.
double HalfWayInto(std::int32_t pixel) {
    return pixel + (pixel >= 0 ? 0.5 : -0.5);
}

// A started simulation whose next tick moves the trace from `from` to `to`: body #1 drifts
// without force or friction, body #2 rests.
TSimulation Moving(TPoint from, TPoint to) {
    TSimulation simulation{};
    TOscillatorModel& model = simulation.Model;
    model.X[0] = HalfWayInto(from.first) - Trace::OriginX;
    model.Y[0] = HalfWayInto(from.second) - Trace::OriginY;
    model.VX[0] = (HalfWayInto(to.first) - HalfWayInto(from.first)) / Oscillator::PiOver100;
    model.VY[0] = (HalfWayInto(to.second) - HalfWayInto(from.second)) / Oscillator::PiOver100;
    EXPECT_TRUE(simulation.Start());
    return simulation;
}

// The points of the unclipped walk from `from` to `to` that lie on the picture.
TPoints WalkOnPicture(TPoint from, TPoint to) {
    TQZ_ParaLine line;
    line.SetEnds(from.first, from.second, to.first, to.second);
    TPoints points;
    std::int32_t x = 0;
    std::int32_t y = 0;
    line.First(x, y);
    do {
        if (x >= 0 && x < Trace::Width && y >= 0 && y < Trace::Height) {
            points.insert({x, y});
        }
    } while (line.Next(x, y));
    return points;
}

class SimulationTick : public ::testing::Test {
protected:
    // Rows padded past their pixels, as a bitmap's lines may be.
    static constexpr std::ptrdiff_t PixelBytes =
        std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel;
    static constexpr std::ptrdiff_t BytesPerLine = PixelBytes + 7;

    TTraceRaster Raster() { return {Bytes.data(), BytesPerLine}; }

    // The white pixels; fails on a pixel that is neither black nor white, and on a padding
    // byte that is no longer zero.
    TPoints WhitePixels() {
        TPoints white;
        for (std::int32_t y = 0; y < Trace::Height; ++y) {
            for (std::int32_t x = 0; x < Trace::Width; ++x) {
                const TColor colour = Raster().Pixel(x, y);
                if (colour == clWhite) {
                    white.insert({x, y});
                } else {
                    EXPECT_EQ(colour, clBlack) << "pixel " << x << ", " << y;
                }
            }
            for (std::ptrdiff_t i = PixelBytes; i < BytesPerLine; ++i) {
                EXPECT_EQ(Bytes[static_cast<std::size_t>(y * BytesPerLine + i)], 0)
                    << "padding of row " << y;
            }
        }
        return white;
    }

    std::vector<std::uint8_t> Bytes = std::vector<std::uint8_t>(BytesPerLine * Trace::Height);
    TQZ_ParaLine Line;
};

TEST(SimulationStart, SetsTheClockAndTheStartPixelOnly) {
    TSimulation simulation = WindowValues();
    simulation.Model.TimeStep = 1;
    simulation.Model.T = 7;
    ASSERT_TRUE(simulation.Start());
    EXPECT_EQ(BitCast<std::uint64_t>(simulation.Model.TimeStep), 0x3FA015BF9217271AULL);
    EXPECT_EQ(simulation.Model.T, 0);
    EXPECT_EQ(simulation.PixX, 258);
    EXPECT_EQ(simulation.PixY, 582);
    EXPECT_EQ(simulation.OldPixX, Sentinel);
    EXPECT_EQ(simulation.OldPixY, Sentinel);
}

TEST(SimulationStart, WithoutAPixelLeavesThePixelFields) {
    for (const double x : {std::numeric_limits<double>::infinity(), 1e12}) {
        TSimulation simulation = WindowValues();
        simulation.Model.X[1] = x;
        EXPECT_FALSE(simulation.Start());
        EXPECT_EQ(simulation.Model.TimeStep, Oscillator::PiOver100);
        EXPECT_EQ(simulation.Model.T, 0);
        EXPECT_EQ(simulation.PixX, Sentinel);
        EXPECT_EQ(simulation.PixY, Sentinel);
        EXPECT_EQ(simulation.OldPixX, Sentinel);
    }
}

TEST_F(SimulationTick, WindowValuesPlotTheFirstSegmentsFromTheStartPixel) {
    TSimulation simulation = StartedWindowSimulation();
    const TPoint trace[] = {{258, 582}, {253, 579}, {247, 574}, {239, 568}};
    TPoints expected;
    for (int tick = 1; tick < 4; ++tick) {
        EXPECT_EQ(simulation.Tick(Line, Raster()), TTickOutcome::Moved);
        EXPECT_EQ(TPoint(simulation.OldPixX, simulation.OldPixY), trace[tick - 1]);
        EXPECT_EQ(TPoint(simulation.PixX, simulation.PixY), trace[tick]);
        expected.merge(WalkOnPicture(trace[tick - 1], trace[tick]));
        EXPECT_EQ(WhitePixels(), expected) << "tick " << tick;
    }
}

TEST_F(SimulationTick, PlotsExactlyTheWalksPointsOnThePicture) {
    const struct {
        TPoint From, To;
        TTickOutcome Expected;
    } cases[] = {
        // The crossing of the centre row on the right half, and its near misses.
        {{401, 299}, {401, 300}, TTickOutcome::Crossed},
        {{500, 100}, {650, 520}, TTickOutcome::Crossed},
        {{400, 299}, {401, 300}, TTickOutcome::Moved},
        {{401, 299}, {400, 300}, TTickOutcome::Moved},
        {{401, 300}, {401, 301}, TTickOutcome::Moved},
        {{401, 301}, {401, 299}, TTickOutcome::Moved},
        // A pixel that did not move sets exactly one pixel; one step sets its two ends, also
        // where one of them lies off the picture.
        {{100, 100}, {100, 100}, TTickOutcome::Moved},
        {{799, 300}, {800, 301}, TTickOutcome::Moved},
        {{0, 0}, {-1, -1}, TTickOutcome::Moved},
        {{-1, 599}, {0, 600}, TTickOutcome::Moved},
        // Runs of every length along a row, forward and backward, and to the right edge.
        {{10, 10}, {50, 20}, TTickOutcome::Moved},
        {{10, 30}, {90, 40}, TTickOutcome::Moved},
        {{700, 500}, {600, 480}, TTickOutcome::Moved},
        {{300, 300}, {200, 290}, TTickOutcome::Moved},
        {{100, 100}, {300, 110}, TTickOutcome::Moved},
        {{780, 5}, {820, 7}, TTickOutcome::Moved},
        // Within the picture from corner to corner.
        {{0, 0}, {799, 599}, TTickOutcome::Moved},
        {{799, 1}, {0, 598}, TTickOutcome::Moved},
        // Long segments: only their stretch on the picture is set.
        {{-1000, 300}, {2000, 300}, TTickOutcome::Moved},
        {{-300, -200}, {1100, 900}, TTickOutcome::Moved},
        {{799, 599}, {1500, 1200}, TTickOutcome::Moved},
        {{2000000, 900000}, {-1500000, -400000}, TTickOutcome::Moved},
        // Entirely off the picture: nothing.
        {{-5000, -5000}, {-4000, -9000}, TTickOutcome::Moved},
        {{-1, 0}, {-1, 599}, TTickOutcome::Moved},
        // Crossings count wherever the segment lies.
        {{800, 0}, {900, 599}, TTickOutcome::Crossed},
        {{1000, -2000}, {2000000, 700}, TTickOutcome::Crossed},
    };
    for (const auto& c : cases) {
        std::fill(Bytes.begin(), Bytes.end(), 0);
        TSimulation simulation = Moving(c.From, c.To);
        EXPECT_EQ(simulation.Tick(Line, Raster()), c.Expected)
            << c.From.first << "," << c.From.second << " -> " << c.To.first << "," << c.To.second;
        EXPECT_EQ(TPoint(simulation.OldPixX, simulation.OldPixY), c.From);
        EXPECT_EQ(TPoint(simulation.PixX, simulation.PixY), c.To);
        EXPECT_EQ(WhitePixels(), WalkOnPicture(c.From, c.To));
    }
}

// A trace resting on its pixel has it set by the first tick of every run, the picture
// cleared between runs as Run clears it, and kept by every later tick.
TEST_F(SimulationTick, ARestingTraceSetsItsPixelInEveryRun) {
    const TPoint resting{120, 80};
    TSimulation simulation = Moving(resting, resting);
    for (int tick = 1; tick <= 3; ++tick) {
        EXPECT_EQ(simulation.Tick(Line, Raster()), TTickOutcome::Moved);
        EXPECT_EQ(WhitePixels(), TPoints{resting}) << "tick " << tick;
    }
    // The next run, on the cleared picture, from the same start.
    std::fill(Bytes.begin(), Bytes.end(), 0);
    ASSERT_TRUE(simulation.Start());
    EXPECT_EQ(simulation.Tick(Line, Raster()), TTickOutcome::Moved);
    EXPECT_EQ(WhitePixels(), TPoints{resting}) << "after Start again";
}

TEST_F(SimulationTick, RunawayPlotsNothingAndKeepsThePixelFields) {
    // A negative stiffness drives body #1 away exponentially, past the pixel range and on to
    // infinity.
    TSimulation simulation = StartedWindowSimulation();
    simulation.Model.CX[0] = -1000;
    std::vector<std::uint8_t> picture = Bytes;
    int runaways = 0;
    for (int tick = 0; tick < 1000; ++tick) {
        const TSimulation before = simulation;
        const TTickOutcome outcome = simulation.Tick(Line, Raster());
        if (outcome != TTickOutcome::Runaway) {
            ASSERT_EQ(runaways, 0) << "the trace came back at tick " << tick;
            picture = Bytes;
            continue;
        }
        ++runaways;
        ASSERT_EQ(simulation.OldPixX, before.OldPixX);
        ASSERT_EQ(simulation.OldPixY, before.OldPixY);
        ASSERT_EQ(simulation.PixX, before.PixX);
        ASSERT_EQ(simulation.PixY, before.PixY);
        ASSERT_EQ(Bytes, picture);
    }
    EXPECT_GT(runaways, 0);
    EXPECT_FALSE(std::isfinite(simulation.Model.X[0]));
}

// The pixel's range test is the tick's only check; a velocity that is not finite must fail
// it all the same, through the position it moves in the same step.
TEST_F(SimulationTick, AVelocityThatIsNotFiniteRunsAwayAtOnce) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    for (double(TOscillatorModel::*velocity)[2] : {&TOscillatorModel::VX, &TOscillatorModel::VY}) {
        for (int body = 0; body < 2; ++body) {
            for (const double bad : {Inf, -Inf, NaN}) {
                TSimulation simulation = WindowValues();
                ASSERT_TRUE(simulation.Start());
                (simulation.Model.*velocity)[body] = bad;
                EXPECT_EQ(simulation.Tick(Line, Raster()), TTickOutcome::Runaway)
                    << "body " << body << ", " << bad;
                EXPECT_EQ(TPoint(simulation.PixX, simulation.PixY), TPoint(258, 582));
            }
        }
    }
    EXPECT_EQ(WhitePixels(), TPoints{});
}

TEST(SimulationCrossing, ComparesSignedPixels) {
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t OldX, OldY, X, Y;
        bool Counted;
    } cases[] = {
        {401, 299, 401, 300, true},  {400, 299, 401, 300, false}, {401, 299, 400, 300, false},
        {401, 300, 401, 301, false}, {401, 300, 401, 299, false}, {Max, Min, Max, Max, true},
        {Min, 299, 401, 300, false}, {401, -5, 401, Min, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCountedCrossing(c.OldX, c.OldY, c.X, c.Y), c.Counted)
            << c.OldX << "," << c.OldY << " -> " << c.X << "," << c.Y;
    }
}

} // namespace
