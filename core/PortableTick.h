// SPDX-License-Identifier: MIT
// The model's tick and pixel in plain C++ on Oscillator::Extended, for every processor
// without the x87 assembly; included by core/OscillatorModel.h after the model, whose
// comments give the formulas. It uses of Extended only what any 80-bit extended type can
// give: the conversion from a double, +, -, * (with an Extended or a double), unary minus,
// the comparisons, the rounding to a double by static_cast<double>, and Truncate.
#pragma once

#include "core/OscillatorModel.h"

#include <cstdint>

// The type's only conversion to an integer, so that another Extended brings its own.
inline bool Oscillator::Truncate(Extended sum, std::int32_t& truncated) {
    // The first values beyond each end whose truncation leaves the range; both are doubles.
    // A NaN fails both comparisons.
    if (!(sum > static_cast<Extended>(-2147483649.0) &&
          sum < static_cast<Extended>(2147483648.0))) {
        return false;
    }
    truncated = static_cast<std::int32_t>(sum); // toward zero, whatever the rounding mode
    return true;
}

namespace Oscillator {

// One axis's step, with the acceleration rounded to a double before it is used.
inline void Step(double& position, double& velocity, double timeStep, double stiffness,
                 double friction) {
    const auto sign = static_cast<double>(Sign(velocity));
    const auto a = static_cast<double>(-static_cast<Extended>(friction) * sign -
                                       static_cast<Extended>(stiffness) * position);
    velocity =
        static_cast<double>(static_cast<Extended>(velocity) + static_cast<Extended>(a) * timeStep);
    position = static_cast<double>(static_cast<Extended>(position) +
                                   static_cast<Extended>(velocity) * timeStep);
}

} // namespace Oscillator

inline void TOscillatorModel::Tick() {
    for (int body = 0; body < 2; ++body) {
        Oscillator::Step(X[body], VX[body], TimeStep, CX[body], CV[body]);
        Oscillator::Step(Y[body], VY[body], TimeStep, CX[body], CV[body]);
    }
    T = static_cast<double>(static_cast<Oscillator::Extended>(T) + TimeStep);
}

inline std::optional<Oscillator::TPixel> TOscillatorModel::Pixel() const {
    using Oscillator::Extended;
    constexpr double OriginX = Trace::OriginX;
    constexpr double OriginY = Trace::OriginY;
    return Oscillator::PixelOfSums(static_cast<Extended>(X[0]) + X[1] + OriginX,
                                   static_cast<Extended>(Y[0]) + Y[1] + OriginY);
}
