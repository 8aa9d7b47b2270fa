// SPDX-License-Identifier: MIT
#pragma once

#include "core/ModelState.h"

#include <cmath>
#include <numbers>

// Two independent bodies, each an x and a y oscillator with a linear restoring force and
// dry (Coulomb) friction, advanced by the semi-implicit Euler method.
//
// Arithmetic: every stored quantity is a double; within one formula the intermediates are
// Extended (80-bit extended: a 64-bit significand) and rounding to double happens only where
// a result is stored, and in a step also for the acceleration. The pixel sums are truncated
// straight from the extended sum.
//
// The tick and the pixel have two implementations with the same results to the bit: x87
// assembly (core/X87Tick.h) on x86-64, and plain C++ with the x87's roundings
// (core/PortableTick.h) everywhere else; core/CMakeLists.txt says which processors take which.
//
// The tick runs hundreds of millions of times a minute, so what it calls is defined inline,
// for the compiler to schedule it with the tick's other work.
namespace Oscillator {

// Whether an extended value is neither an infinity nor a NaN, on either type.
inline bool IsFinite(Extended value) {
#if ORBILUX_X87_TICK
    return std::isfinite(value);
#else
    return value.IsFinite();
#endif
}

// The fixed integration step, the double nearest pi / 100 (0.031415926535897934): about
// 200 steps make one revolution of a body with CX 1.
inline constexpr double PiOver100 = std::numbers::pi / 100;

// d degrees -> d * pi * (1/180), multiplied in that order, rounded to a double.
double DegToRad(double degrees);

// Turns (first, second) anticlockwise by angleDegrees in a y-up frame; on the picture,
// whose rows grow downward, a positive angle turns clockwise.
void Rotate(double& first, double& second, double angleDegrees,
            TSineCosine trigonometry = ExactSineCosine);

} // namespace Oscillator

// The tick and the pixel the build takes.
#if ORBILUX_X87_TICK
#include "core/X87Tick.h"
#else
#include "core/PortableTick.h"
#endif
