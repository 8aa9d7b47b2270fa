// SPDX-License-Identifier: MIT
#include "core/Simulation.h"

#include "core/ClippedWalk.h"
#include "core/TraceGeometry.h"

bool TSimulation::Start() {
    Model.TimeStep = Oscillator::PiOver100;
    Model.T = 0;
    const auto pixel = Model.Pixel();
    if (!pixel) {
        return false;
    }
    PixX = pixel->X;
    PixY = pixel->Y;
    EndPlotted = false;
    return true;
}

namespace {

constexpr TPixelRect Picture{0, 0, Trace::Width, Trace::Height};

// Out of line, so that the tick's own code stays short: the processor can then look far
// enough ahead to run the next tick's arithmetic while this one's pixels are written.
[[gnu::noinline]] void PlotWalk(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0,
                                std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    // Only the stretch of the walk inside the picture is visited, so a segment of any length
    // costs no more than the picture's diagonal.
    line.SetEnds(x0, y0, x1, y1);
    WalkInside(line, Picture,
               [picture](std::int32_t x, std::int32_t y) { picture.SetPixel(x, y, clWhite); });
}

// The plot of a segment, small enough to be inlined into the tick.
void Plot(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0, std::int32_t y0,
          std::int32_t x1, std::int32_t y1) {
    // A body that friction has stopped leaves the trace on one pixel or moving between two
    // neighbours. Such a walk, of at most one step, is just its two ends (one point when they
    // coincide, and setting a pixel twice sets it once): no stepper, no branch on its length.
    // (The differences in 64 bits, as the stepper takes them.)
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
        PlotWalk(line, picture, x0, y0, x1, y1);
        return;
    }
    if (Picture.Contains(x0, y0)) {
        picture.SetPixel(x0, y0, clWhite);
    }
    if (Picture.Contains(x1, y1)) {
        picture.SetPixel(x1, y1, clWhite);
    }
}

// The body of PlotTickSegment, kept here so that the tick inlines it; the exported function
// serves the benches' reference tick, which must plot the same way.
void PlotNewSegment(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t oldX, std::int32_t oldY,
                    std::int32_t x, std::int32_t y, bool& endPlotted) {
    // A trace that stayed on its pixel has the one-pixel segment of that pixel, which the
    // previous segment set as its end (every segment sets both ends): the picture already
    // holds it, so skipping it changes nothing. It spares a stopped trace, tick after tick,
    // a store whose address waits for the newest pixel. After Start the start pixel is not
    // yet plotted, so the first tick always plots.
    if (x == oldX && y == oldY && endPlotted) {
        return;
    }
    Plot(line, picture, oldX, oldY, x, y);
    endPlotted = true;
}

} // namespace

void PlotTickSegment(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t oldX, std::int32_t oldY,
                     std::int32_t x, std::int32_t y, bool& endPlotted) {
    PlotNewSegment(line, picture, oldX, oldY, x, y, endPlotted);
}

TTickOutcome TSimulation::Tick(TQZ_ParaLine& line, TTraceRaster picture) {
    Model.Tick();
    // The pixel's range test is the one check the tick needs: it fails for a position that
    // is not finite, and a velocity that is not finite makes its own position so within the
    // same step (the position adds it times the time step, and infinity or NaN times any
    // time step is infinite or NaN).
    const auto pixel = Model.Pixel();
    if (!pixel) {
        return TTickOutcome::Runaway;
    }
    OldPixX = PixX;
    OldPixY = PixY;
    PixX = pixel->X;
    PixY = pixel->Y;
    const bool crossed = IsCountedCrossing(OldPixX, OldPixY, PixX, PixY);
    PlotNewSegment(line, picture, OldPixX, OldPixY, PixX, PixY, EndPlotted);
    return crossed ? TTickOutcome::Crossed : TTickOutcome::Moved;
}

bool IsCountedCrossing(std::int32_t oldX, std::int32_t oldY, std::int32_t x, std::int32_t y) {
    // Without branches: a trace resting beside the centre row moves across it and back
    // at random.
    return (static_cast<int>(oldY < Trace::OriginY) & static_cast<int>(y >= Trace::OriginY) &
            static_cast<int>(x > Trace::OriginX) & static_cast<int>(oldX > Trace::OriginX)) != 0;
}
