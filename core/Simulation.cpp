// SPDX-License-Identifier: MIT
#include "core/Simulation.h"

#include "core/ClippedWalk.h"
#include "core/TraceGeometry.h"

bool TSimulation::Start() {
    Model.TimeStep = Oscillator::TimeStep;
    Model.T = 0;
    const auto pixel = Model.Pixel();
    if (!pixel) {
        return false;
    }
    PixX = pixel->X;
    PixY = pixel->Y;
    return true;
}

TTickOutcome TSimulation::Tick(TQZ_ParaLine& line, TTraceRaster picture) {
    Model.Tick();
    const auto pixel = Model.IsFinite() ? Model.Pixel() : std::nullopt;
    if (!pixel) {
        return TTickOutcome::Runaway;
    }
    OldPixX = PixX;
    OldPixY = PixY;
    PixX = pixel->X;
    PixY = pixel->Y;
    const bool crossed = IsCountedCrossing(OldPixX, OldPixY, PixX, PixY);

    // Only the stretch of the walk inside the picture is visited, so a segment of any length
    // costs no more than the picture's diagonal.
    line.SetEnds(OldPixX, OldPixY, PixX, PixY);
    constexpr TPixelRect Inside{0, 0, Trace::Width, Trace::Height};
    WalkInside(line, Inside, [picture](std::int32_t x, std::int32_t y) {
        std::uint8_t* const pixelBytes =
            picture.Bits + y * picture.BytesPerLine + std::ptrdiff_t{x} * Trace::BytesPerPixel;
        pixelBytes[0] = 0xFF;
        pixelBytes[1] = 0xFF;
        pixelBytes[2] = 0xFF;
    });
    return crossed ? TTickOutcome::Crossed : TTickOutcome::Moved;
}

bool IsCountedCrossing(std::int32_t oldX, std::int32_t oldY, std::int32_t x, std::int32_t y) {
    return oldY < Trace::OriginY && y >= Trace::OriginY && x > Trace::OriginX &&
           oldX > Trace::OriginX;
}
