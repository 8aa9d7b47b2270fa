// SPDX-License-Identifier: MIT
// The model's tick and pixel on the software extended type: the very roundings of the x87
// tick (core/X87Tick.h), each step one fused integer computation. The model takes this
// path where the processor has no x87; any processor can run it, so the x87 is checked
// against it (orbilux_soft_extended_check) and its speed measured beside the x87 tick.
#pragma once

#include "core/OscillatorModel.h"
#include "core/SoftExtended.h"
#include "core/TraceGeometry.h"

#include <optional>

namespace Oscillator {

// The fused steps' fast paths alone: `Rare` set when any step left the common case, and the
// tick is then done again by the complete steps.
struct TSoftFastSteps {
    bool Rare = false;
    double SumOfProduct(double a, double b, double c) {
        return TSoftExtended::FastSumOfProductToDouble(a, b, c, Rare);
    }
    double DifferenceOfProduct(double c, double a, double b) {
        return TSoftExtended::FastDifferenceOfProductToDouble(c, a, b, Rare);
    }
    double Sum(double a, double b) { return TSoftExtended::FastSumToDouble(a, b, Rare); }
};

struct TSoftCompleteSteps {
    bool Rare = false; // never set
    static double SumOfProduct(double a, double b, double c) {
        return TSoftExtended::SumOfProductToDouble(a, b, c);
    }
    static double DifferenceOfProduct(double c, double a, double b) {
        return TSoftExtended::DifferenceOfProductToDouble(c, a, b);
    }
    static double Sum(double a, double b) { return TSoftExtended::SumToDouble(a, b); }
};

// Each axis: a = -f * Sign(v) - k * x, then v' = v + a * dt, then x' = x + v' * dt, each
// rounded as core/OscillatorModel.h says. Stage by stage over the four axes, so that the
// processor runs their four chains side by side: each step waits for the one before it. The
// state is stored only if no step was rare.
template <class TSteps>
[[gnu::always_inline]] inline void SoftTickWith(TOscillatorModel& m, TSteps& steps) {
    const double dt = m.TimeStep;
    // Copies, not pointers into m: each axis's values stay in registers, the loops unrolled.
    double x[4] = {m.X[0], m.Y[0], m.X[1], m.Y[1]};
    double v[4] = {m.VX[0], m.VY[0], m.VX[1], m.VY[1]};
    const TFrictionTerms friction[2] = {FrictionTerms(m.CV[0]), FrictionTerms(m.CV[1])};
    double a[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const double term = friction[i / 2].BySign[Sign(v[i]) + 1];
        a[i] = steps.DifferenceOfProduct(term, m.CX[i / 2], x[i]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        v[i] = steps.SumOfProduct(a[i], dt, v[i]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        x[i] = steps.SumOfProduct(v[i], dt, x[i]);
    }
    const double t = steps.Sum(m.T, dt);
    if (steps.Rare) {
        return;
    }
    m.X[0] = x[0];
    m.Y[0] = x[1];
    m.X[1] = x[2];
    m.Y[1] = x[3];
    m.VX[0] = v[0];
    m.VY[0] = v[1];
    m.VX[1] = v[2];
    m.VY[1] = v[3];
    m.T = t;
}

// Out of line: the fast tick stays free of the rare case's calls and their live operands.
[[gnu::noinline]] inline void SoftTickComplete(TOscillatorModel& m) {
    TSoftCompleteSteps steps;
    SoftTickWith(m, steps);
}

inline void SoftTick(TOscillatorModel& m) {
    TSoftFastSteps steps;
    SoftTickWith(m, steps);
    if (steps.Rare) {
        SoftTickComplete(m);
    }
}

// TOscillatorModel::Pixel on the software type, with the complete sums.
[[gnu::noinline]] inline std::optional<TPixel> SoftPixelComplete(const TOscillatorModel& m) {
    TPixel pixel{};
    // The extended sums X[0] + X[1] + 400 and Y[0] + Y[1] + 300, truncated. One test for
    // both, failed only when the motion runs away.
    if ((static_cast<int>(
             TSoftExtended::TruncateSumToInt32(m.X[0], m.X[1], Trace::OriginX, pixel.X)) &
         static_cast<int>(
             TSoftExtended::TruncateSumToInt32(m.Y[0], m.Y[1], Trace::OriginY, pixel.Y))) == 0) {
        return std::nullopt;
    }
    return pixel;
}

// The same by the sums' fast paths, taking the complete ones if either was rare.
inline std::optional<TPixel> SoftPixel(const TOscillatorModel& m) {
    TPixel pixel{};
    bool rare = false;
    const bool fits =
        (static_cast<int>(
             TSoftExtended::FastTruncateSumToInt32(m.X[0], m.X[1], Trace::OriginX, pixel.X, rare)) &
         static_cast<int>(TSoftExtended::FastTruncateSumToInt32(m.Y[0], m.Y[1], Trace::OriginY,
                                                                pixel.Y, rare))) != 0;
    if (rare) {
        return SoftPixelComplete(m);
    }
    if (!fits) {
        return std::nullopt;
    }
    return pixel;
}

} // namespace Oscillator
