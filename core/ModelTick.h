// SPDX-License-Identifier: MIT
// The model's tick, included by core/OscillatorModel.h after the model: the four axes'
// semi-implicit Euler steps in extended precision. Each axis (a position x and a velocity v,
// with a stiffness k and a friction f) steps as
//   a  = -f * Sign(v) - k * x          (extended, rounded to double)
//   v' = v + a * dt                    (extended, rounded to double)
//   x' = x + v' * dt                   (extended, rounded to double)
// where every operation on the right is an 80-bit extended one, rounded to its 64-bit
// significand, and each result is rounded to a double as it is stored.
//
// The steps are the tick's critical path: x' waits for v', v' for a and a for x, through
// three roundings to double, and on x87 a rounding is a store and a load of the stored
// double, which takes longer than a multiplication and an addition together. So the steps
// are written here in x87 instructions, each axis with just those three round trips.
// Compiled from C++, the friction term went from SSE registers to the x87 through memory,
// and the stored results were gathered in SSE registers on their way to the model: more
// round trips on the chain, and a tick a quarter slower.
#pragma once

#include "core/OscillatorModel.h"

#include <cstddef>
#include <cstdint>

namespace Oscillator {

// +1 when value > 0, else 0 when value >= 0 (both zeros), else -1; NaN fails both tests and
// gives -1.
inline int Sign(double value) {
    // Without branches: the velocity of a body that friction has stopped changes sign at
    // nearly every step, which no branch predictor follows. The two comparisons, in order.
    return static_cast<int>(value > 0) - static_cast<int>(!(value >= 0));
}

// -f * Sign(v) for the three signs, in the order -1, 0, +1, formed in double: friction, a
// zero or -friction (or a NaN from friction's), so exactly what the extended product gives,
// zeros' signs and NaNs included.
struct TFrictionTerms {
    double BySign[3];
};

inline TFrictionTerms FrictionTerms(double friction) {
    return {{-friction * -1.0, -friction * 0.0, -friction * 1.0}};
}

} // namespace Oscillator

inline void TOscillatorModel::Tick() {
    static_assert(sizeof(Oscillator::Extended) >= 10, "the x87 80-bit extended format");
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
    // the four axes' chains run side by side; the x87 stack holds at most four values.
    asm("fldl %c[CX0](%[m])\n\t" // k * x
        "fmull %c[X0](%[m])\n\t"
        "fldl %c[CX0](%[m])\n\t"
        "fmull %c[Y0](%[m])\n\t"
        "fldl %c[CX1](%[m])\n\t"
        "fmull %c[X1](%[m])\n\t"
        "fldl %c[CX1](%[m])\n\t"
        "fmull %c[Y1](%[m])\n\t"
        "fsubrl (%[f],%[fy1],8)\n\t" // a = -f * Sign(v) - k * x, rounded
        "fstpl 24(%[a])\n\t"
        "fsubrl (%[f],%[fx1],8)\n\t"
        "fstpl 16(%[a])\n\t"
        "fsubrl (%[f],%[fy0],8)\n\t"
        "fstpl 8(%[a])\n\t"
        "fsubrl (%[f],%[fx0],8)\n\t"
        "fstpl (%[a])\n\t"
        "fldl (%[a])\n\t" // v' = v + a * dt, rounded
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
        "fldl %c[VX0](%[m])\n\t" // x' = x + v' * dt, rounded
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
