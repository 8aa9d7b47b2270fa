// SPDX-License-Identifier: MIT
#pragma once

#include "core/TraceGeometry.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

// Two independent bodies, each an x and a y oscillator with a linear restoring force and
// dry (Coulomb) friction, advanced by the semi-implicit Euler method.
//
// Arithmetic: every stored quantity is a double; within one formula the intermediates are
// long double (80-bit extended on x86-64) and rounding to double happens only where a
// result is stored, and in a step also for the acceleration (core/ModelTick.h). The pixel
// sums are truncated straight from the extended sum.
//
// The tick runs hundreds of millions of times a minute, so what it calls is defined inline,
// for the compiler to schedule it with the tick's other work.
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

// An extended sum truncated toward zero, into `truncated`; false, and `truncated`
// unspecified, when the sum is not finite or its truncation leaves the signed 32-bit range.
// From the sum's bits alone; any x86-64 runs it.
inline bool Truncate(Extended sum, std::int32_t& truncated) {
    // A cast would store the integer in the rounding mode of the x87 control word, switching
    // that word to truncation and back, and each switch stalls the pipeline. The x87
    // extended format: a sign bit and a 15-bit biased exponent e above a 64-bit significand m
    // whose top bit is the integer bit. A finite sum is (-1)^sign * m * 2^(e - 16446) (a
    // denormal, e = 0, lies below 2^-16382), so its magnitude truncates to m >> (16446 - e),
    // exactly: the shift drops just the fraction, and a shift of 64 or more leaves 0. With
    // e >= 16415 the magnitude is 2^32 or more, or not finite (e = 32767): no 32-bit integer
    // truncates it.
    static_assert(std::numeric_limits<Extended>::digits == 64 &&
                      std::numeric_limits<Extended>::max_exponent == 16384,
                  "the x87 80-bit extended format");
    struct {
        std::uint64_t Significand;
        std::uint16_t SignAndExponent;
    } bits{};
    std::memcpy(&bits, &sum, 10); // the format's ten bytes, little-endian as the struct's
    const int exponent = bits.SignAndExponent & 0x7FFF;
    const bool negative = (bits.SignAndExponent >> 15) != 0;
    if (exponent >= 16415) {
        return false;
    }
    const int shift = 16446 - exponent; // at least 32
    const std::uint64_t magnitude = shift >= 64 ? 0 : bits.Significand >> shift;
    if (magnitude > (negative ? 0x80000000U : 0x7FFFFFFFU)) {
        return false;
    }
    // Through uint32_t: -2^31 has no positive counterpart in int32_t.
    const auto low = static_cast<std::uint32_t>(magnitude);
    truncated = static_cast<std::int32_t>(negative ? 0U - low : low);
    return true;
}

// Whether the processor has SSE3's truncating x87 store, FISTTP: read once, at start-up.
// Before that it reads false, which only takes the slower path.
extern const bool HasTruncatingStore;

struct TPixel {
    std::int32_t X;
    std::int32_t Y;
};

// The pixel of a column and a row sum, each truncated; nothing when either has no
// coordinate.
inline std::optional<TPixel> PixelOfSums(Extended column, Extended row) {
    TPixel pixel{};
    // One test for both, failed only when the motion runs away.
    if ((static_cast<int>(Truncate(column, pixel.X)) & static_cast<int>(Truncate(row, pixel.Y))) ==
        0) {
        return std::nullopt;
    }
    return pixel;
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

    // One tick: each body's x and y axis steps with TimeStep, its CX as the stiffness and
    // its CV as the friction (the four axes do not depend on one another); then
    // T += TimeStep. Defined in core/ModelTick.h.
    void Tick();

    // The trace pixel (X[0] + X[1] + 400, Y[0] + Y[1] + 300), each truncated toward zero;
    // nothing when a sum is not finite or its truncation leaves the signed 32-bit range.
    // A position that is not finite makes its sum not finite, so the pixel of a state that
    // is not finite in its positions is always nothing.
    std::optional<Oscillator::TPixel> Pixel() const {
        // The sums stay extended up to the truncation: rounding them to double first could
        // move a sum lying within rounding distance of a whole number onto it.
        if (Oscillator::HasTruncatingStore) {
            // FISTTP truncates in one store, whatever the control word, and stores the
            // integer indefinite, -2^31, for a sum it cannot truncate. A sum that truly
            // truncates to -2^31 stores the same, so a -2^31 is settled from the bits below.
            // The sums are formed here too, in the same order: the store pops each one, so
            // the common path keeps no extended value for the rare one.
            static constexpr double OriginX = Trace::OriginX;
            static constexpr double OriginY = Trace::OriginY;
            Oscillator::TPixel stored{};
            asm("fldl %[x0]\n\t"
                "faddl %[x1]\n\t"
                "faddl %[originX]\n\t"
                "fisttpl %[column]\n\t"
                "fldl %[y0]\n\t"
                "faddl %[y1]\n\t"
                "faddl %[originY]\n\t"
                "fisttpl %[row]"
                : [column] "=m"(stored.X), [row] "=m"(stored.Y)
                : [x0] "m"(X[0]), [x1] "m"(X[1]), [y0] "m"(Y[0]), [y1] "m"(Y[1]),
                  [originX] "m"(OriginX), [originY] "m"(OriginY)
                : "st");
            constexpr std::int32_t Indefinite = std::numeric_limits<std::int32_t>::min();
            if ((static_cast<int>(stored.X != Indefinite) &
                 static_cast<int>(stored.Y != Indefinite)) != 0) {
                return stored;
            }
        }
        using Oscillator::Extended;
        return Oscillator::PixelOfSums(static_cast<Extended>(X[0]) + X[1] + Trace::OriginX,
                                       static_cast<Extended>(Y[0]) + Y[1] + Trace::OriginY);
    }

    // The pixel of the summed position on a grid `scale` times finer than the picture's
    // (scale > 0): scale·(X[0] + X[1]) + scale·400 and scale·(Y[0] + Y[1]) + scale·300,
    // each evaluated in extended precision and truncated toward zero; nothing as for Pixel.
    // With scale 1 it is Pixel(): multiplying by 1 is exact.
    std::optional<Oscillator::TPixel> ScaledPixel(std::int32_t scale) const;

    // The two sums ScaledPixel truncates, column and row.
    std::pair<Oscillator::Extended, Oscillator::Extended> ScaledSums(std::int32_t scale) const;
};

#include "core/ModelTick.h"
