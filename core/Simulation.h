// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"
#include "core/TQZ_ParaLine.h"
#include "core/TraceRaster.h"

#include <cstdint>

enum class TTickOutcome {
    Moved,   // the trace went on
    Crossed, // ... and counted a crossing of the centre row (the period meter's event)
    Runaway, // the motion left what the pixel fields can hold; nothing was plotted
};

// One run of the trace: the model, the previous and the current trace pixel. The window
// and the command-line renderer both drive the trace through this class, so that they
// compute the very same pixels.
struct TSimulation {
    TOscillatorModel Model;
    std::int32_t OldPixX;
    std::int32_t OldPixY;
    std::int32_t PixX;
    std::int32_t PixY;

    // Sets TimeStep and T = 0 and the start pixel from the model's start state (the
    // bodies and CX, CV set by the caller). False, and the pixel unchanged, when the start
    // state has no pixel.
    bool Start();

    // Advances the model one tick, moves the trace pixel and plots in white the segment
    // from the previous pixel to the new one, walked with `line`, into `picture`, a
    // Trace::Width by Trace::Height raster; pixels outside the picture are not drawn and
    // cost nothing. When a position or velocity is no longer finite, or the new pixel does
    // not fit the pixel fields, returns Runaway and leaves the pixel fields and the picture
    // as they were.
    TTickOutcome Tick(TQZ_ParaLine& line, TTraceRaster picture);
};

// Plots in white the points of the walk from (x0, y0) to (x1, y1), walked with `line`, that
// lie on the Trace::Width by Trace::Height `picture`.
void PlotSegment(TQZ_ParaLine& line, TTraceRaster picture, std::int32_t x0, std::int32_t y0,
                 std::int32_t x1, std::int32_t y1);

// The period meter's crossing: the trace moved from above the centre row onto or below
// it, with both pixels strictly right of the centre column.
bool IsCountedCrossing(std::int32_t oldX, std::int32_t oldY, std::int32_t x, std::int32_t y);
