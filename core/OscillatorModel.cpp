// SPDX-License-Identifier: MIT
#include "core/OscillatorModel.h"

#include "core/TraceGeometry.h"
#include "core/TrigExact.h"
#include "core/X87Precision.h"

#include <numbers>

using Oscillator::Extended;

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double OneOver180 = 1.0 / 180.0;
} // namespace

namespace Oscillator {

double DegToRad(double degrees) {
    return static_cast<double>(static_cast<Extended>(degrees) * Pi * OneOver180);
}

// The program's own, correctly rounded: the same start on every C library.
const TSineCosine ExactSineCosine{TrigExact::Sin, TrigExact::Cos};

void Rotate(double& first, double& second, double angleDegrees, TSineCosine trigonometry) {
    const double r = DegToRad(angleDegrees);
    const double c = trigonometry.Cos(r);
    const double s = trigonometry.Sin(r);
    const Extended oldFirst = first;
    const Extended oldSecond = second;
    first = static_cast<double>(c * oldFirst - s * oldSecond);
    second = static_cast<double>(s * oldFirst + c * oldSecond);
}

} // namespace Oscillator

void TOscillatorModel::SetStartState(int body, Oscillator::TSineCosine trigonometry) {
    Oscillator::RequireExtendedPrecision();
    // The velocity is that of a phase advancing one radian per unit of time, not scaled by
    // sqrt(CX): the body keeps to the typed ellipse only with CX 1 and no friction.
    const double cosPhase = trigonometry.Cos(Phase);
    const double sinPhase = trigonometry.Sin(Phase);
    double x = static_cast<double>(static_cast<Extended>(A) * cosPhase);
    double y = static_cast<double>(static_cast<Extended>(B) * sinPhase);
    double vx = static_cast<double>(-static_cast<Extended>(A) * sinPhase);
    double vy = static_cast<double>(static_cast<Extended>(B) * cosPhase);
    Oscillator::Rotate(x, y, Angle, trigonometry);
    Oscillator::Rotate(vx, vy, Angle, trigonometry);
    X[body] = x;
    Y[body] = y;
    VX[body] = vx;
    VY[body] = vy;
}

std::optional<Oscillator::TPixel> TOscillatorModel::ScaledPixel(std::int32_t scale) const {
    const auto [column, row] = ScaledSums(scale);
    return Oscillator::PixelOfSums(column, row);
}

std::pair<Extended, Extended> TOscillatorModel::ScaledSums(std::int32_t scale) const {
    const auto k = static_cast<Extended>(static_cast<double>(scale));
    constexpr double OriginX = Trace::OriginX;
    constexpr double OriginY = Trace::OriginY;
    return {k * (static_cast<Extended>(X[0]) + X[1]) + k * OriginX,
            k * (static_cast<Extended>(Y[0]) + Y[1]) + k * OriginY};
}
