// SPDX-License-Identifier: MIT
#pragma once

#include "core/TraceGeometry.h"

#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

// Two independent bodies, each an x and a y oscillator with a linear restoring force and
// dry (Coulomb) friction, advanced by the semi-implicit Euler method.
//
// Arithmetic: every stored quantity is a double; within one formula the intermediates are
// long double (80-bit extended on x86-64) and rounding to double happens only where a
// result is stored, and in Step also for the acceleration. The pixel sums are truncated
// straight from the extended sum.
//
// The tick runs hundreds of millions of times a minute, so what it calls is defined here,
// inline, for the compiler to schedule the four axes' chains of operations together.
namespace Oscillator {

using Extended = long double;

// The fixed integration step, the double nearest pi / 100 (0.031415926535897934): about
// 200 steps make one revolution of a body with CX 1.
inline constexpr double PiOver100 = std::numbers::pi / 100;

// d degrees -> d * pi * (1/180), multiplied in that order, rounded to a double.
double DegToRad(double degrees);

// Turns (first, second) anticlockwise by angleDegrees in a y-up frame; on the picture,
// whose rows grow downward, a positive angle turns clockwise.
void Rotate(double& first, double& second, double angleDegrees);

// +1 when value > 0, else 0 when value >= 0 (both zeros), else -1; NaN fails both tests and
// gives -1.
inline double Sign(double value) {
    // Without branches: the velocity of a body that friction has stopped changes sign at
    // nearly every step, which no branch predictor follows. The same two comparisons.
    return static_cast<double>(static_cast<int>(value > 0) - static_cast<int>(!(value >= 0)));
}

// One semi-implicit Euler step of one axis:
//   a = -friction * Sign(velocity) - stiffness * position   (rounded to double)
//   velocity += a * timeStep
//   position += velocity * timeStep                         (with the new velocity)
inline void Step(double& position, double& velocity, double timeStep, double stiffness,
                 double friction) {
    // The friction term -friction * Sign(velocity) is formed in double, off the x87: it is
    // friction, a zero or -friction (or a NaN from friction's), so exactly what the extended
    // product gives, zeros' signs and NaNs included.
    const double frictionTerm = -friction * Sign(velocity);
    const double a = static_cast<double>(static_cast<Extended>(frictionTerm) -
                                         static_cast<Extended>(stiffness) * position);
    velocity = static_cast<double>(velocity + static_cast<Extended>(a) * timeStep);
    position = static_cast<double>(position + static_cast<Extended>(velocity) * timeStep);
}

// 1.5 * 2^(p - 1), p the bits of the extended significand: from 2^(p - 1) to 2^p the
// extended numbers are exactly the whole numbers.
inline constexpr Extended WholeNumberShift = [] {
    Extended shift = 1.5L;
    for (int bit = 1; bit < std::numeric_limits<Extended>::digits; ++bit) {
        shift *= 2;
    }
    return shift;
}();

// An extended sum truncated toward zero; nothing when it is not finite or its truncation
// leaves the signed 32-bit range.
inline std::optional<std::int32_t> TruncatedCoordinate(Extended sum) {
    // Not a cast: x87 stores an integer only in the rounding mode of its control word, so
    // without SSE3's truncating store a cast switches that word to truncation and back, and
    // each switch stalls the pipeline. Exactly the same result, without the switch:
    // 1. Adding the shift rounds the sum to a whole number, in whatever rounding mode is set
    //    (with the x87's default 64-bit precision): for |sum| < 2^62 the sum plus the shift
    //    lies where the extended numbers are the whole numbers. Taking the shift away again
    //    is exact, so `whole` is a whole number less than 1 from the sum. Both steps are
    //    monotone, so a sum at or beyond a whole number of at least 2^31 in magnitude gives a
    //    whole number at or beyond it, and so does any larger sum; NaN stays NaN.
    // 2. Whole numbers up to 2^53 convert to a double exactly, and SSE2 truncates a double to
    //    an integer without the control word. The range test on the double keeps that
    //    conversion defined; it rejects NaN and the infinities.
    // 3. The truncation is `whole`, moved one toward zero where rounding went away from zero:
    //    a positive whole above the sum, a negative one below it. Then the same range test
    //    as for the sum itself: -2^31 - 1 < sum < 2^31 exactly when the truncation fits.
    const Extended whole = (sum + WholeNumberShift) - WholeNumberShift;
    const auto wholeDouble = static_cast<double>(whole);
    if (!(wholeDouble >= -2147483649.0 && wholeDouble <= 2147483648.0)) {
        return std::nullopt;
    }
    auto truncated = static_cast<std::int64_t>(wholeDouble);
    truncated -= static_cast<int>(whole > sum) & static_cast<int>(truncated > 0);
    truncated += static_cast<int>(whole < sum) & static_cast<int>(truncated < 0);
    if (truncated < std::numeric_limits<std::int32_t>::min() ||
        truncated > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(truncated);
}

struct TPixel {
    std::int32_t X;
    std::int32_t Y;
};

// The pixel of a column and a row sum, each truncated; nothing when either has no
// coordinate.
inline std::optional<TPixel> PixelOfSums(Extended column, Extended row) {
    const auto x = TruncatedCoordinate(column);
    const auto y = TruncatedCoordinate(row);
    if (!x || !y) {
        return std::nullopt;
    }
    return TPixel{*x, *y};
}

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
    void SetStartState(int body);

    // One tick: Step x then y of body #1, then of body #2; then T += TimeStep. The four
    // axes do not depend on one another.
    void Tick() {
        for (int i = 0; i < 2; ++i) {
            Oscillator::Step(X[i], VX[i], TimeStep, CX[i], CV[i]);
            Oscillator::Step(Y[i], VY[i], TimeStep, CX[i], CV[i]);
        }
        T = static_cast<double>(static_cast<Oscillator::Extended>(T) + TimeStep);
    }

    // The trace pixel (X[0] + X[1] + 400, Y[0] + Y[1] + 300), each truncated toward zero;
    // nothing when a sum is not finite or its truncation leaves the signed 32-bit range.
    // A position that is not finite makes its sum not finite, so the pixel of a state that
    // is not finite in its positions is always nothing.
    std::optional<Oscillator::TPixel> Pixel() const {
        // The sums stay extended up to the truncation: rounding them to double first could
        // move a sum lying within rounding distance of a whole number onto it.
        using Oscillator::Extended;
        return Oscillator::PixelOfSums(static_cast<Extended>(X[0]) + X[1] + Trace::OriginX,
                                       static_cast<Extended>(Y[0]) + Y[1] + Trace::OriginY);
    }

    // The pixel of the summed position on a grid `scale` times finer than the picture's
    // (scale > 0): scale·(X[0] + X[1]) + scale·400 and scale·(Y[0] + Y[1]) + scale·300,
    // each evaluated in extended precision and truncated toward zero; nothing as for Pixel.
    // With scale 1 it is Pixel(): multiplying by 1 is exact.
    std::optional<Oscillator::TPixel> ScaledPixel(std::int32_t scale) const;
};
