// SPDX-License-Identifier: MIT
#include "core/TickPlot.h"

void PlotWalk(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0, std::int32_t y0,
              std::int32_t x1, std::int32_t y1) {
    constexpr TPixelRect Picture{0, 0, Trace::Width, Trace::Height};
    // A segment within the picture, the moving trace's every tick: each point's pixel from
    // the closed form, by its offset from the start. Its extents are taken here, in
    // registers, and not through the stepper's fields. (Within the picture M < 800, far
    // below ShortWalkLimit; the caller takes walks of one step, so M >= 1.)
    if (Picture.Contains(x0, y0) && Picture.Contains(x1, y1)) {
        const std::int32_t dx = x1 - x0;
        const std::int32_t dy = y1 - y0;
        const std::int32_t absDX = dx < 0 ? -dx : dx;
        const std::int32_t absDY = dy < 0 ? -dy : dy;
        const bool xMajor = absDY <= absDX;
        const std::ptrdiff_t xStep =
            dx >= 0 ? TTraceRaster::BytesPerPixel : -TTraceRaster::BytesPerPixel;
        const std::ptrdiff_t yStep = dy >= 0 ? picture.BytesPerLine : -picture.BytesPerLine;
        const std::ptrdiff_t majorStep = xMajor ? xStep : yStep;
        const std::ptrdiff_t minorStep = xMajor ? yStep : xStep;
        std::uint8_t* const start = picture.Bits + y0 * picture.BytesPerLine +
                                    std::ptrdiff_t{x0} * TTraceRaster::BytesPerPixel;
        ForEachShortWalkStep(xMajor ? absDX : absDY, xMajor ? absDY : absDX,
                             [=](std::int64_t k, std::int64_t q) {
                                 // Stores of constants: no register to fill first.
                                 std::uint8_t* const pixel = start + k * majorStep + q * minorStep;
                                 pixel[0] = 0xFF;
                                 pixel[1] = 0xFF;
                                 pixel[2] = 0xFF;
                             });
        return;
    }
    line.SetEnds(x0, y0, x1, y1);
    // Only the stretch of the walk inside the picture is visited, so a segment of any length
    // costs no more than the picture's diagonal.
    WalkInside(line, Picture,
               [picture](std::int32_t x, std::int32_t y) { picture.SetPixel(x, y, clWhite); });
}
