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

// Each axis: a = -f * Sign(v) - k * x, then v' = v + a * dt, then x' = x + v' * dt, each
// rounded as core/OscillatorModel.h says. Stage by stage over the four axes, so that the processor
// runs their four chains side by side: each step waits for the one before it.
inline void SoftTick(TOscillatorModel& m) {
    const double dt = m.TimeStep;
    double* const x[4] = {&m.X[0], &m.Y[0], &m.X[1], &m.Y[1]};
    double* const v[4] = {&m.VX[0], &m.VY[0], &m.VX[1], &m.VY[1]};
    const TFrictionTerms friction[2] = {FrictionTerms(m.CV[0]), FrictionTerms(m.CV[1])};
    double a[4];
    for (int i = 0; i < 4; ++i) {
        const double term = friction[i / 2].BySign[Sign(*v[i]) + 1];
        a[i] = TSoftExtended::DifferenceOfProductToDouble(term, m.CX[i / 2], *x[i]);
    }
    for (int i = 0; i < 4; ++i) {
        *v[i] = TSoftExtended::SumOfProductToDouble(a[i], dt, *v[i]);
    }
    for (int i = 0; i < 4; ++i) {
        *x[i] = TSoftExtended::SumOfProductToDouble(*v[i], dt, *x[i]);
    }
    m.T = TSoftExtended::SumToDouble(m.T, dt);
}

// TOscillatorModel::Pixel on the software type.
inline std::optional<TPixel> SoftPixel(const TOscillatorModel& m) {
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

} // namespace Oscillator
