// SPDX-License-Identifier: MIT
#pragma once

#include "core/Simulation.h"

#include <cstdint>

// Two ticks to hold TSimulation::Tick against, both started from a started TSimulation.

// The same tick with every intermediate a double: the model's rules, the pixel mapping by a
// cast of the double sums, and the same crossing test and plot, inlined from the same code
// as in the exact tick. Not exact; what it costs against the exact tick is what the exact
// arithmetic costs.
struct TPlainDoubleTick {
    TSimulation State; // its fields, moved on by this tick instead of TSimulation's

    explicit TPlainDoubleTick(const TSimulation& started) : State(started) {}
    TTickOutcome Tick(TQZ_ParaLine& line, TTraceRaster picture);
};

// The exact tick written down plainly from the model's rules, as the oracle of the core's
// ticks, the x87 one and the portable one alike: Sign by its two comparisons, each step in
// long double with each stored value rounded by its store, every position and velocity
// tested for finiteness, the extended sums truncated by std::trunc after a range test, the
// crossing by its four comparisons, and the pixels of the segment that lie on the picture
// found from the walk's closed form. It shares no code with the tick but the raster's pixel
// write, and computes in the processor's own long double, not in Oscillator::Extended: on
// x86-64 it is the x87's extended format whatever Extended the core is built with.
struct TStraightforwardTick {
    TOscillatorModel Model;
    std::int32_t OldPixX;
    std::int32_t OldPixY;
    std::int32_t PixX;
    std::int32_t PixY;

    explicit TStraightforwardTick(const TSimulation& started);
    TTickOutcome Tick(TTraceRaster picture);
};

// The exact tick's arithmetic alone: the model's steps, without the pixel, the crossing test
// or the plot. No exact tick runs faster, so its ratio to the plain-double tick is a ceiling
// for the exact tick's.
struct TStepsOnlyTick {
    TOscillatorModel Model;

    explicit TStepsOnlyTick(const TSimulation& started);
    TTickOutcome Tick(TQZ_ParaLine& line, TTraceRaster picture);
};
