// SPDX-License-Identifier: MIT
#pragma once

#include "core/ClippedWalk.h"
#include "core/TQZ_ParaLine.h"
#include "core/TraceGeometry.h"
#include "core/TraceRaster.h"

#include <cstdint>

// What a tick does with its two pixels: the crossing test and the plot. Inline, as the tick
// runs millions of times a second; the benches' plain-double tick includes them too, so that
// both ticks plot with the same code, compiled the same way.

// The period meter's crossing: the trace moved from above the centre row onto or below
// it, with both pixels strictly right of the centre column.
inline bool IsCountedCrossing(std::int32_t oldX, std::int32_t oldY, std::int32_t x,
                              std::int32_t y) {
    // Without branches: a trace resting beside the centre row moves across it and back
    // at random.
    return (static_cast<int>(oldY < Trace::OriginY) & static_cast<int>(y >= Trace::OriginY) &
            static_cast<int>(x > Trace::OriginX) & static_cast<int>(oldX > Trace::OriginX)) != 0;
}

// The walk from (x0, y0) to (x1, y1) with `line`, its points that lie on the picture set to
// white. Out of line, so that the tick's own code stays short: the processor can then look
// far enough ahead to run the next tick's arithmetic while this one's pixels are written.
void PlotWalk(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0, std::int32_t y0,
              std::int32_t x1, std::int32_t y1);

// A tick's plot: in white, the points of the walk from (oldX, oldY) to (x, y), walked with
// `line`, that lie on the Trace::Width by Trace::Height `picture`; nothing when the trace
// stayed on its pixel and `endPlotted` says that the previous segment already set it.
// Sets `endPlotted`.
inline void PlotTickSegment(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t oldX,
                            std::int32_t oldY, std::int32_t x, std::int32_t y, bool& endPlotted) {
    // A trace that stayed on its pixel has the one-pixel segment of that pixel, which the
    // previous segment set as its end (every segment sets both ends): the picture already
    // holds it, so skipping it changes nothing. It spares a stopped trace, tick after tick,
    // a store whose address waits for the newest pixel. After Start the start pixel is not
    // yet plotted, so the first tick always plots.
    if (x == oldX && y == oldY && endPlotted) {
        return;
    }
    endPlotted = true;
    // A body that friction has stopped leaves the trace on one pixel or moving between two
    // neighbours. Such a walk, of at most one step, is just its two ends (one point when they
    // coincide, and setting a pixel twice sets it once): no stepper, no branch on its length.
    // (The differences in 64 bits, as the stepper takes them.)
    const std::int64_t dx = std::int64_t{x} - oldX;
    const std::int64_t dy = std::int64_t{y} - oldY;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
        PlotWalk(line, picture, oldX, oldY, x, y);
        return;
    }
    constexpr TPixelRect Picture{0, 0, Trace::Width, Trace::Height};
    if (Picture.Contains(oldX, oldY)) {
        picture.SetPixel(oldX, oldY, clWhite);
    }
    if (Picture.Contains(x, y)) {
        picture.SetPixel(x, y, clWhite);
    }
}
