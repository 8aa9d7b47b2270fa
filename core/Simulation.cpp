// SPDX-License-Identifier: MIT
#include "core/Simulation.h"

#include "core/X87Precision.h"

bool TSimulation::Start() {
    Oscillator::RequireExtendedPrecision();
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
    PlotTickSegment(line, picture, OldPixX, OldPixY, PixX, PixY, EndPlotted);
    return crossed ? TTickOutcome::Crossed : TTickOutcome::Moved;
}
