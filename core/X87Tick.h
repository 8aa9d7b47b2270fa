// SPDX-License-Identifier: MIT
// The model's tick and pixel in x87 instructions, for x86-64 with GNU inline assembly;
// included by core/OscillatorModel.h, the formulas given by core/ModelState.h.
// Every operation on the x87 stack is an 80-bit extended one, rounded to its 64-bit
// significand (the control word's precision), and a store to a double rounds it to a double.
//
// The steps are the tick's critical path: x' waits for v', v' for a and a for x, through
// three roundings to double, and on x87 a rounding is a store and a load of the stored
// double, which takes longer than a multiplication and an addition together. So the steps
// are written here in x87 instructions, each axis with just those three round trips.
// Compiled from C++, the friction term went from SSE registers to the x87 through memory,
// and the stored results were gathered in SSE registers on their way to the model: more
// round trips on the chain, and a tick a quarter slower.
#pragma once

#include "core/ModelState.h"
#include "core/TraceGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

inline void TOscillatorModel::Tick() {
    static_assert(std::numeric_limits<Oscillator::Extended>::digits == 64 &&
                      std::numeric_limits<Oscillator::Extended>::max_exponent == 16384,
                  "the x87 80-bit extended format");
    // The friction terms of body #1, then of body #2, each looked up by its velocity's sign:
    // one load into the x87 whose address waits only for the comparisons.
    const Oscillator::TFrictionTerms friction[2] = {Oscillator::FrictionTerms(CV[0]),
                                                    Oscillator::FrictionTerms(CV[1])};
    const auto term = [](int body, double velocity) {
        return std::intptr_t{3 * body + Oscillator::Sign(velocity) + 1};
    };
    double a[4]; // the accelerations, rounded to double through memory
    // The model's fields by offset from one register, the terms by index from another: any
    // build, unoptimised too, has the registers for them. The order within each stage lets
    // the four axes' chains run side by side; the x87 stack holds at most four values. The
    // comments give the stack after each instruction, its top st(0) first; "a x0" is the
    // acceleration of body #1's x axis, "kx y1" the product k * y of body #2's y axis.
    asm(
        // Stage 1, k * x for the four axes: each load pushes, each fmull multiplies the top
        // in place, so the stack ends four deep, the last axis on top.
        "fldl %c[CX0](%[m])\n\t" // k0
        "fmull %c[X0](%[m])\n\t" // kx x0
        "fldl %c[CX0](%[m])\n\t" // k0, kx x0
        "fmull %c[Y0](%[m])\n\t" // kx y0, kx x0
        "fldl %c[CX1](%[m])\n\t" // k1, kx y0, kx x0
        "fmull %c[X1](%[m])\n\t" // kx x1, kx y0, kx x0
        "fldl %c[CX1](%[m])\n\t" // k1, kx x1, kx y0, kx x0
        "fmull %c[Y1](%[m])\n\t" // kx y1, kx x1, kx y0, kx x0
        // Stage 2, a = -f * Sign(v) - k * x, rounded by its store: fsubrl subtracts the top
        // from the friction term in place, fstpl stores and pops. The stack gives the axes
        // back last first, so the four stores run in reverse order: a[3] (y1), a[2] (x1),
        // a[1] (y0), a[0] (x0). The stack is empty after them.
        "fsubrl (%[f],%[fy1],8)\n\t" // a y1, kx x1, kx y0, kx x0
        "fstpl 24(%[a])\n\t"         // kx x1, kx y0, kx x0
        "fsubrl (%[f],%[fx1],8)\n\t" // a x1, kx y0, kx x0
        "fstpl 16(%[a])\n\t"         // kx y0, kx x0
        "fsubrl (%[f],%[fy0],8)\n\t" // a y0, kx x0
        "fstpl 8(%[a])\n\t"          // kx x0
        "fsubrl (%[f],%[fx0],8)\n\t" // a x0
        "fstpl (%[a])\n\t"           // empty
        // Stage 3, v' = v + a * dt, rounded by its store, axis by axis in the model's order:
        // each is one value deep, and the stack is empty after each store.
        "fldl (%[a])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[VX0](%[m])\n\t"
        "fstpl %c[VX0](%[m])\n\t"
        "fldl 8(%[a])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[VY0](%[m])\n\t"
        "fstpl %c[VY0](%[m])\n\t"
        "fldl 16(%[a])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[VX1](%[m])\n\t"
        "fstpl %c[VX1](%[m])\n\t"
        "fldl 24(%[a])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[VY1](%[m])\n\t"
        "fstpl %c[VY1](%[m])\n\t"
        // Stage 4, x' = x + v' * dt with the stored v', rounded by its store, as stage 3.
        "fldl %c[VX0](%[m])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[X0](%[m])\n\t"
        "fstpl %c[X0](%[m])\n\t"
        "fldl %c[VY0](%[m])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[Y0](%[m])\n\t"
        "fstpl %c[Y0](%[m])\n\t"
        "fldl %c[VX1](%[m])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[X1](%[m])\n\t"
        "fstpl %c[X1](%[m])\n\t"
        "fldl %c[VY1](%[m])\n\t"
        "fmull %c[dt](%[m])\n\t"
        "faddl %c[Y1](%[m])\n\t"
        "fstpl %c[Y1](%[m])"
        : "+m"(*this), "=m"(a)
        : [m] "r"(this), [a] "r"(a), [f] "r"(friction), "m"(friction), [fx0] "r"(term(0, VX[0])),
          [fy0] "r"(term(0, VY[0])), [fx1] "r"(term(1, VX[1])), [fy1] "r"(term(1, VY[1])),
          [X0] "i"(offsetof(TOscillatorModel, X)),
          [X1] "i"(offsetof(TOscillatorModel, X) + sizeof(double)),
          [VX0] "i"(offsetof(TOscillatorModel, VX)),
          [VX1] "i"(offsetof(TOscillatorModel, VX) + sizeof(double)),
          [Y0] "i"(offsetof(TOscillatorModel, Y)),
          [Y1] "i"(offsetof(TOscillatorModel, Y) + sizeof(double)),
          [VY0] "i"(offsetof(TOscillatorModel, VY)),
          [VY1] "i"(offsetof(TOscillatorModel, VY) + sizeof(double)),
          [CX0] "i"(offsetof(TOscillatorModel, CX)),
          [CX1] "i"(offsetof(TOscillatorModel, CX) + sizeof(double)),
          [dt] "i"(offsetof(TOscillatorModel, TimeStep))
        : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    T = static_cast<double>(static_cast<Oscillator::Extended>(T) + TimeStep);
}

// The pixel sums are truncated without the x87 control word: a cast would store the integer
// in the rounding mode of the control word, switching that word to truncation and back, and
// each switch stalls the pipeline. So they are truncated by SSE3's truncating store where the
// processor has it (asked once, at start-up), else from their bits; and from the bits too
// for the one value the store cannot tell from a failure.
inline bool Oscillator::Truncate(Extended sum, std::int32_t& truncated) {
    // The x87 extended format: a sign bit and a 15-bit biased exponent e above a 64-bit
    // significand m whose top bit is the integer bit. A finite sum is
    // (-1)^sign * m * 2^(e - 16446) (a denormal, e = 0, lies below 2^-16382), so its magnitude
    // truncates to m >> (16446 - e), exactly: the shift drops just the fraction, and a shift
    // of 64 or more leaves 0. With e >= 16415 the magnitude is 2^32 or more, or not finite
    // (e = 32767): no 32-bit integer truncates it.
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

namespace Oscillator {
// Whether the processor has SSE3's truncating x87 store, FISTTP: read once, at start-up.
// Before that it reads false, which only takes the slower path.
extern const bool HasTruncatingStore;
} // namespace Oscillator

inline std::optional<Oscillator::TPixel> TOscillatorModel::Pixel() const {
    if (Oscillator::HasTruncatingStore) {
        // FISTTP truncates in one store, whatever the control word, and stores the integer
        // indefinite, -2^31, for a sum it cannot truncate. A sum that truly truncates to
        // -2^31 stores the same, so a -2^31 is settled from the bits below. The sums are
        // formed here too, in the same order: the store pops each one, so the common path
        // keeps no extended value for the rare one. Each sum is one value deep on the stack,
        // which is empty after its store.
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
        if ((static_cast<int>(stored.X != Indefinite) & static_cast<int>(stored.Y != Indefinite)) !=
            0) {
            return stored;
        }
    }
    using Oscillator::Extended;
    constexpr double OriginX = Trace::OriginX;
    constexpr double OriginY = Trace::OriginY;
    return Oscillator::PixelOfSums(static_cast<Extended>(X[0]) + X[1] + OriginX,
                                   static_cast<Extended>(Y[0]) + Y[1] + OriginY);
}
