// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"
#include "core/TQZ_ParaLine.h"
#include "core/TickPlot.h"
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
    // Whether (PixX, PixY) is already plotted, as the end of the latest tick's segment; not
    // yet after Start.
    bool EndPlotted;

    // Sets TimeStep and T = 0 and the start pixel from the model's start state (the
    // bodies and CX, CV set by the caller), not yet plotted. False, and the pixel unchanged,
    // when the start state has no pixel.
    bool Start();

    // Advances the model one tick, moves the trace pixel and plots in white the segment
    // from the previous pixel to the new one, walked with `line`, into `picture`, a
    // Trace::Width by Trace::Height raster, the same on every tick since Start; pixels
    // outside the picture are not drawn and cost nothing. When a position or velocity is no
    // longer finite, or the new pixel does not fit the pixel fields, returns Runaway and
    // leaves the pixel fields and the picture as they were.
    TTickOutcome Tick(TQZ_ParaLine& line, TTraceRaster picture);
};
