// SPDX-License-Identifier: MIT
#include "app/SmoothTrace.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "core/TThreadPool.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The window's values (coming to rest), the same frictionless (a trace that keeps moving),
// and amplitudes that carry the line out of the picture and back.
const TStartValues Resting = {300, 150, 0, 135, 1, 1, 100, 50, 0, 45, 16.05, 1};
const TStartValues Moving = {300, 150, 0, 135, 1, 0, 100, 50, 0, 45, 16.05, 0};
const TStartValues Leaving = {520, 380, 30, 135, 1, 0, 140, 90, 0, 45, 7.3, 0};

struct TCase {
    const char* Name;
    const TStartValues* Values;
    std::uint64_t Ticks;
    TSmoothStyle Style;
    std::uint64_t FrameEvery; // Picture asked for every so many ticks too; 0: at the end only
};

// The smooth picture of `c` painted in `bands` bands.
QImage Painted(const TCase& c, std::int32_t bands) {
    TThreadPool pool(4);
    TSimulation simulation{};
    StartSimulation(simulation, *c.Values);
    TSmoothTrace trace(c.Style.Scale);
    TSmoothPicture picture(trace, c.Style, pool, bands);
    trace.Start(simulation.Model);
    std::vector<std::uint8_t> exact(std::size_t{Trace::Width} * Trace::Height * 3);
    const TTraceRaster raster{exact.data(), std::ptrdiff_t{Trace::Width} * 3};
    TQZ_ParaLine line;
    for (std::uint64_t tick = 1; tick <= c.Ticks; ++tick) {
        simulation.Tick(line, raster);
        trace.Tick(simulation.Model);
        if (c.FrameEvery > 0 && tick % c.FrameEvery == 0) {
            picture.Picture();
        }
    }
    return picture.Picture().copy();
}

// Whether two pictures have the same bytes, and where the first difference lies if not.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) {
        return "sizes or formats differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), a.bytesPerLine()) == 0) {
            continue;
        }
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

TEST(SmoothBands, EveryBandingPaintsThePixelsOfOneBand) {
    const QColor transparent(0, 0, 0, 0);
    const QColor orange(255, 128, 0);
    const QColor halfBlue(0, 0, 255, 128);
    const std::vector<TCase> cases = {
        {"resting, scale 1", &Resting, 12'000, {1, 1, Qt::white, Qt::black}, 0},
        {"moving, scale 2, frames", &Moving, 12'000, {2, 1, Qt::white, Qt::black}, 5'000},
        {"moving, scale 3, width 2.5, colours", &Moving, 10'000, {3, 2.5, orange, transparent}, 0},
        {"leaving the picture, scale 4", &Leaving, 12'000, {4, 1, Qt::white, Qt::black}, 0},
        {"moving, scale 5, width 0.4, half blue", &Moving, 8'000, {5, 0.4, halfBlue, Qt::white}, 0},
        {"moving, scale 8, width 7", &Moving, 6'000, {8, 7, Qt::white, Qt::black}, 0},
        // More than a piece's worth of kept points, so the line is drawn in pieces too.
        {"moving, scale 1, long", &Moving, 80'000, {1, 1.5, Qt::white, Qt::black}, 0},
    };
    for (const TCase& c : cases) {
        const QImage whole = Painted(c, 1);
        for (const std::int32_t bands : {2, 7, 64}) {
            EXPECT_EQ(Difference(Painted(c, bands), whole), "")
                << c.Name << ", " << bands << " bands";
        }
    }
}

} // namespace
