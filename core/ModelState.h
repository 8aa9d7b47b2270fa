// SPDX-License-Identifier: MIT
#pragma once

#include "core/SoftExtended.h"

#include <cstdint>
#include <optional>
#include <utility>

// The model's state, and what its two ticks share: the extended type, Sign, the friction
// terms and the pixel. core/OscillatorModel.h says how the model computes and includes this
// with the tick the build takes; the ticks (core/X87Tick.h, core/PortableTick.h) include
// only this, so that neither includes the header that includes it.
#if !defined(ORBILUX_X87_TICK)
#error "ORBILUX_X87_TICK says which tick is built: core/CMakeLists.txt defines it"
#endif

namespace Oscillator {

// The x87's own long double where its tick runs; elsewhere (and with the portable tick on
// x86-64) the software type with the x87's results in integer arithmetic, whatever the
// processor's long double is.
#if ORBILUX_X87_TICK
using Extended = long double;
#else
using Extended = TSoftExtended;
#endif

// +1 when value > 0, else 0 when value >= 0 (both zeros), else -1; NaN fails both tests and
// gives -1.
inline int Sign(double value) {
    // Without branches: the velocity of a body that friction has stopped changes sign at
    // nearly every step, which no branch predictor follows. The two comparisons, in order.
    return static_cast<int>(value > 0) - static_cast<int>(!(value >= 0));
}

// -f * Sign(v) for the three signs, in the order -1, 0, +1, formed in double: friction, a
// zero or -friction (or a NaN from friction's), so exactly what the extended product gives,
// zeros' signs and NaNs included. The x87 tick looks the term up by the velocity's sign;
// the software tick chooses it in each lane by masks (core/SoftModelTick.h).
struct TFrictionTerms {
    double BySign[3];
};

inline TFrictionTerms FrictionTerms(double friction) {
    return {{-friction * -1.0, -friction * 0.0, -friction * 1.0}};
}

// An extended sum truncated toward zero, into `truncated`; false, and `truncated`
// unspecified, when the sum is not finite or its truncation leaves the signed 32-bit range.
// The one conversion of an Extended to an integer; defined by each implementation.
inline bool Truncate(Extended sum, std::int32_t& truncated);

struct TPixel {
    std::int32_t X;
    std::int32_t Y;
};

// The pixel of a column and a row sum, each truncated; nothing when either has no
// coordinate.
inline std::optional<TPixel> PixelOfSums(Extended column, Extended row);

// A sine and a cosine of radians. The start state takes the program's own, correctly
// rounded (TrigExact); a check may give it another's to compare.
struct TSineCosine {
    double (*Sin)(double);
    double (*Cos)(double);
};
extern const TSineCosine ExactSineCosine;

} // namespace Oscillator

// The model's state. Index 0 is body #1, index 1 body #2. A, B, Phase (radians) and Angle
// (degrees) are scratch: they hold one body's ellipse while its start state is computed.
struct TOscillatorModel {
    double X[2];
    double VX[2];
    double Y[2];
    double VY[2];
    double CX[2];
    double CV[2];
    double A;
    double B;
    double Phase;
    double Angle;
    double TimeStep;
    double T;

    // The start state of one body from A, B, Phase and Angle: the point at phase Phase on
    // the ellipse with semi-axes A (along x) and B (along y), with the velocity of a phase
    // advancing one radian per unit of time, both turned by Angle.
    void SetStartState(int body,
                       Oscillator::TSineCosine trigonometry = Oscillator::ExactSineCosine);

    // One tick: each body's x and y axis steps with TimeStep, its CX as the stiffness and
    // its CV as the friction (the four axes do not depend on one another); then
    // T += TimeStep. Each axis (a position x and a velocity v, with a stiffness k and a
    // friction f) steps as
    //   a  = -f * Sign(v) - k * x          (extended, rounded to double)
    //   v' = v + a * dt                    (extended, rounded to double)
    //   x' = x + v' * dt                   (extended, rounded to double)
    // where every operation on the right is an extended one, rounded to its 64-bit
    // significand, and each result is rounded to a double as it is stored.
    void Tick();

    // The trace pixel (X[0] + X[1] + 400, Y[0] + Y[1] + 300), each truncated toward zero;
    // nothing when a sum is not finite or its truncation leaves the signed 32-bit range.
    // A position that is not finite makes its sum not finite, so the pixel of a state that
    // is not finite in its positions is always nothing. The sums stay extended up to the
    // truncation: rounding them to double first could move a sum lying within rounding
    // distance of a whole number onto it.
    std::optional<Oscillator::TPixel> Pixel() const;

    // The pixel of the summed position on a grid `scale` times finer than the picture's
    // (scale > 0): scale·(X[0] + X[1]) + scale·400 and scale·(Y[0] + Y[1]) + scale·300,
    // each evaluated in extended precision and truncated toward zero; nothing as for Pixel.
    // With scale 1 it is Pixel(): multiplying by 1 is exact.
    std::optional<Oscillator::TPixel> ScaledPixel(std::int32_t scale) const;

    // The two sums ScaledPixel truncates, column and row.
    std::pair<Oscillator::Extended, Oscillator::Extended> ScaledSums(std::int32_t scale) const;
};

inline std::optional<Oscillator::TPixel> Oscillator::PixelOfSums(Extended column, Extended row) {
    TPixel pixel{};
    // One test for both, failed only when the motion runs away.
    if ((static_cast<int>(Truncate(column, pixel.X)) & static_cast<int>(Truncate(row, pixel.Y))) ==
        0) {
        return std::nullopt;
    }
    return pixel;
}
