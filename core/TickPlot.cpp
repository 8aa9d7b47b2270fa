// SPDX-License-Identifier: MIT
#include "core/TickPlot.h"

#include <cstring>

void PlotWalk(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0, std::int32_t y0,
              std::int32_t x1, std::int32_t y1) {
    constexpr TPixelRect Picture{0, 0, Trace::Width, Trace::Height};
    line.SetEnds(x0, y0, x1, y1);
    // A short segment within the picture, the moving trace's every tick: each point's pixel
    // from the closed form, by its offset from the start. (The caller takes walks of one
    // step, so M >= 1 here.)
    if (line.MajorExtent() <= ShortWalkLimit && Picture.Contains(x0, y0) &&
        Picture.Contains(x1, y1)) {
        std::uint8_t* const start = picture.Bits + y0 * picture.BytesPerLine +
                                    std::ptrdiff_t{x0} * TTraceRaster::BytesPerPixel;
        const std::ptrdiff_t xStep =
            line.XForward() ? TTraceRaster::BytesPerPixel : -TTraceRaster::BytesPerPixel;
        const std::ptrdiff_t yStep = line.YForward() ? picture.BytesPerLine : -picture.BytesPerLine;
        const std::ptrdiff_t majorStep = line.XMajor() ? xStep : yStep;
        const std::ptrdiff_t minorStep = line.XMajor() ? yStep : xStep;
        ForEachShortWalkStep(line, [=](std::int64_t k, std::int64_t q) {
            static constexpr std::uint8_t White[TTraceRaster::BytesPerPixel] = {0xFF, 0xFF, 0xFF};
            std::memcpy(start + k * majorStep + q * minorStep, White, sizeof White);
        });
        return;
    }
    // Only the stretch of the walk inside the picture is visited, so a segment of any length
    // costs no more than the picture's diagonal.
    WalkInside(line, Picture,
               [picture](std::int32_t x, std::int32_t y) { picture.SetPixel(x, y, clWhite); });
}
