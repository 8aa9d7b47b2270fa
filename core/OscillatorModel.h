// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

// Two independent bodies, each an x and a y oscillator with a linear restoring force and
// dry (Coulomb) friction, advanced by the semi-implicit Euler method.
//
// Arithmetic: every stored quantity is a double; within one formula the intermediates are
// long double (80-bit extended on x86-64) and rounding to double happens only where a
// result is stored, and in Step also for the acceleration. The pixel sums are truncated
// straight from the extended sum.
namespace Oscillator {

using Extended = long double;

// pi / 100, the fixed integration step.
extern const double TimeStep;

// d degrees -> d * pi * (1/180), multiplied in that order, rounded to a double.
double DegToRad(double degrees);

// Turns (first, second) anticlockwise by angleDegrees in a y-up frame; on the picture,
// whose rows grow downward, a positive angle turns clockwise.
void Rotate(double& first, double& second, double angleDegrees);

// +1 when value > 0, else 0 when value >= 0 (both zeros), else -1.
double Sign(double value);

// One semi-implicit Euler step of one axis:
//   a = -friction * Sign(velocity) - stiffness * position   (rounded to double)
//   velocity += a * timeStep
//   position += velocity * timeStep                         (with the new velocity)
void Step(double& position, double& velocity, double timeStep, double stiffness, double friction);

struct TPixel {
    std::int32_t X;
    std::int32_t Y;
};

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

    // One tick: Step x then y of body #1, then of body #2; then T += TimeStep.
    void Tick();

    // The trace pixel (X[0] + X[1] + 400, Y[0] + Y[1] + 300), each truncated toward zero;
    // nothing when a sum is not finite or its truncation leaves the signed 32-bit range.
    std::optional<Oscillator::TPixel> Pixel() const;

    // The pixel of the summed position on a grid `scale` times finer than the picture's
    // (scale > 0): scale·(X[0] + X[1]) + scale·400 and scale·(Y[0] + Y[1]) + scale·300,
    // each evaluated in extended precision and truncated toward zero; nothing as for Pixel.
    // With scale 1 it is Pixel(): multiplying by 1 is exact.
    std::optional<Oscillator::TPixel> ScaledPixel(std::int32_t scale) const;

    // True while every position and velocity is finite.
    bool IsFinite() const;
};
