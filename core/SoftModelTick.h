// SPDX-License-Identifier: MIT
// The model's tick and pixel with the x87's roundings but without the x87: the very
// roundings of the x87 tick (core/X87Tick.h), by exact double arithmetic where it is certain
// (core/ErrorFreeSteps.h) and else by the software extended type. The model takes this path
// where the processor has no x87; any processor can run it, so the x87 is checked against it
// (orbilux_soft_extended_check) and its speed measured beside the x87 tick.
#pragma once

#include "core/DoubleLanes.h"
#include "core/ErrorFreeSteps.h"
#include "core/ModelState.h"
#include "core/SoftExtended.h"
#include "core/TraceGeometry.h"

#include <cstdint>
#include <optional>

namespace Oscillator {

// The software extended type's fused steps, lane by lane: every operand, never rare.
struct TSoftExtendedSteps {
    static TLanes SumOfProduct(TLanes a, TLanes b, TLanes c) {
        return TLanes{TSoftExtended::SumOfProductToDouble(a[0], b[0], c[0]),
                      TSoftExtended::SumOfProductToDouble(a[1], b[1], c[1])};
    }
    static TLanes DifferenceOfProduct(TLanes c, TLanes a, TLanes b) {
        return TLanes{TSoftExtended::DifferenceOfProductToDouble(c[0], a[0], b[0]),
                      TSoftExtended::DifferenceOfProductToDouble(c[1], a[1], b[1])};
    }
    static TLanes Sum(TLanes a, TLanes b) {
        return TLanes{TSoftExtended::SumToDouble(a[0], b[0]),
                      TSoftExtended::SumToDouble(a[1], b[1])};
    }
    static bool IsRare() { return false; }
};

// -f * Sign(v) in each lane, chosen by masks as Sign chooses: no lane is taken out of the
// vector, and no table is read with an index.
inline TLanes FrictionTerm(double friction, TLanes v) {
    const TFrictionTerms terms = FrictionTerms(friction);
    const TLaneMask positive = v > 0;
    const TLaneMask negative = ~(v >= 0); // a NaN too
    return FromBits((BitCast<TLaneBits>(positive) & Bits(Both(terms.BySign[2]))) |
                    (BitCast<TLaneBits>(negative) & Bits(Both(terms.BySign[0]))) |
                    (BitCast<TLaneBits>(~(positive | negative)) & Bits(Both(terms.BySign[1]))));
}

// Each axis: a = -f * Sign(v) - k * x, then v' = v + a * dt, then x' = x + v' * dt, each
// rounded as core/ModelState.h says; a body's x and y axis side by side in two lanes.
// The state is stored only if no step was rare.
template <class TSteps>
[[gnu::always_inline]] inline void SoftTickWith(TOscillatorModel& m, TSteps& steps) {
    const TLanes dt = Both(m.TimeStep);
    TLanes x[2] = {{m.X[0], m.Y[0]}, {m.X[1], m.Y[1]}};
    TLanes v[2] = {{m.VX[0], m.VY[0]}, {m.VX[1], m.VY[1]}};
    TLanes a[2];
    for (int body = 0; body < 2; ++body) {
        a[body] =
            steps.DifferenceOfProduct(FrictionTerm(m.CV[body], v[body]), Both(m.CX[body]), x[body]);
    }
    for (int body = 0; body < 2; ++body) {
        v[body] = steps.SumOfProduct(a[body], dt, v[body]);
    }
    for (int body = 0; body < 2; ++body) {
        x[body] = steps.SumOfProduct(v[body], dt, x[body]);
    }
    const TLanes t = steps.Sum(Both(m.T), dt);
    if (steps.IsRare()) {
        return;
    }
    for (int body = 0; body < 2; ++body) {
        m.X[body] = x[body][0];
        m.Y[body] = x[body][1];
        m.VX[body] = v[body][0];
        m.VY[body] = v[body][1];
    }
    m.T = t[0];
}

// Out of line: the fast tick stays free of the rare case's calls and their live operands.
[[gnu::noinline]] inline void SoftTickComplete(TOscillatorModel& m) {
    TSoftExtendedSteps steps;
    SoftTickWith(m, steps);
}

inline void SoftTick(TOscillatorModel& m) {
    TErrorFreeSteps steps;
    SoftTickWith(m, steps);
    if (steps.IsRare()) {
        SoftTickComplete(m);
    }
}

// TOscillatorModel::Pixel on the software type.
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

// The same from the sums in double where they truncate alike.
inline std::optional<TPixel> SoftPixel(const TOscillatorModel& m) {
    TLanes sum{};
    if (!TErrorFreeSteps::SumTruncatesAlike(TLanes{m.X[0], m.Y[0]}, TLanes{m.X[1], m.Y[1]},
                                            TLanes{Trace::OriginX, Trace::OriginY}, sum)) {
        return SoftPixelComplete(m);
    }
    return TPixel{static_cast<std::int32_t>(sum[0]), static_cast<std::int32_t>(sum[1])};
}

} // namespace Oscillator
