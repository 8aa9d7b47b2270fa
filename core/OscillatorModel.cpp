// SPDX-License-Identifier: MIT
#include "core/OscillatorModel.h"

#include "core/TraceGeometry.h"

#include <cmath>
#include <cstdint>
#include <numbers>

using Oscillator::Extended;

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double OneOver180 = 1.0 / 180.0;

// Truncates an extended pixel sum toward zero; nothing when it is not finite or does not
// fit. Both bounds are whole numbers exactly representable in a double, so the test is
// exact whether or not long double is wider than double.
std::optional<std::int32_t> Truncate(Extended sum) {
    constexpr Extended Below = -2147483649.0L; // one below INT32_MIN
    constexpr Extended Above = 2147483648.0L;  // one above INT32_MAX
    if (!(sum > Below && sum < Above)) {       // also rejects NaN
        return std::nullopt;
    }
    return static_cast<std::int32_t>(sum);
}

} // namespace

namespace Oscillator {

// 0.031415926535897934: about 200 steps make one revolution of a body with CX 1.
const double TimeStep = Pi / 100;

double DegToRad(double degrees) {
    return static_cast<double>(static_cast<Extended>(degrees) * Pi * OneOver180);
}

void Rotate(double& first, double& second, double angleDegrees) {
    const double r = DegToRad(angleDegrees);
    const double c = std::cos(r);
    const double s = std::sin(r);
    const Extended oldFirst = first;
    const Extended oldSecond = second;
    first = static_cast<double>(c * oldFirst - s * oldSecond);
    second = static_cast<double>(s * oldFirst + c * oldSecond);
}

double Sign(double value) {
    // The order of the tests decides NaN: it falls through both to -1.
    if (value > 0) {
        return 1;
    }
    if (value >= 0) {
        return 0;
    }
    return -1;
}

void Step(double& position, double& velocity, double timeStep, double stiffness, double friction) {
    const double a = static_cast<double>(-static_cast<Extended>(friction) * Sign(velocity) -
                                         static_cast<Extended>(stiffness) * position);
    velocity = static_cast<double>(velocity + static_cast<Extended>(a) * timeStep);
    position = static_cast<double>(position + static_cast<Extended>(velocity) * timeStep);
}

} // namespace Oscillator

void TOscillatorModel::SetStartState(int body) {
    // The velocity is that of a phase advancing one radian per unit of time, not scaled by
    // sqrt(CX): the body keeps to the typed ellipse only with CX 1 and no friction.
    const double cosPhase = std::cos(Phase);
    const double sinPhase = std::sin(Phase);
    double x = static_cast<double>(static_cast<Extended>(A) * cosPhase);
    double y = static_cast<double>(static_cast<Extended>(B) * sinPhase);
    double vx = static_cast<double>(-static_cast<Extended>(A) * sinPhase);
    double vy = static_cast<double>(static_cast<Extended>(B) * cosPhase);
    Oscillator::Rotate(x, y, Angle);
    Oscillator::Rotate(vx, vy, Angle);
    X[body] = x;
    Y[body] = y;
    VX[body] = vx;
    VY[body] = vy;
}

void TOscillatorModel::Tick() {
    for (int i = 0; i < 2; ++i) {
        Oscillator::Step(X[i], VX[i], TimeStep, CX[i], CV[i]);
        Oscillator::Step(Y[i], VY[i], TimeStep, CX[i], CV[i]);
    }
    T = static_cast<double>(static_cast<Extended>(T) + TimeStep);
}

std::optional<Oscillator::TPixel> TOscillatorModel::Pixel() const {
    return ScaledPixel(1);
}

std::optional<Oscillator::TPixel> TOscillatorModel::ScaledPixel(std::int32_t scale) const {
    // The sums stay extended up to the truncation: rounding them to double first could move
    // a sum lying within rounding distance of a whole number onto it.
    const Extended k = scale;
    const auto column = Truncate(k * (static_cast<Extended>(X[0]) + X[1]) + k * Trace::OriginX);
    const auto row = Truncate(k * (static_cast<Extended>(Y[0]) + Y[1]) + k * Trace::OriginY);
    if (!column || !row) {
        return std::nullopt;
    }
    return Oscillator::TPixel{*column, *row};
}

bool TOscillatorModel::IsFinite() const {
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(X[i]) || !std::isfinite(VX[i]) || !std::isfinite(Y[i]) ||
            !std::isfinite(VY[i])) {
            return false;
        }
    }
    return true;
}
