// SPDX-License-Identifier: MIT
#include "core/TickPlot.h"

void PlotWalk(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0, std::int32_t y0,
              std::int32_t x1, std::int32_t y1) {
    // Only the stretch of the walk inside the picture is visited, so a segment of any length
    // costs no more than the picture's diagonal.
    constexpr TPixelRect Picture{0, 0, Trace::Width, Trace::Height};
    line.SetEnds(x0, y0, x1, y1);
    WalkInside(line, Picture,
               [picture](std::int32_t x, std::int32_t y) { picture.SetPixel(x, y, clWhite); });
}
