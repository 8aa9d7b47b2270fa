// SPDX-License-Identifier: MIT
// The model's tick and pixel in plain C++ with the x87's roundings (core/SoftModelTick.h),
// for every processor without the x87 assembly; included by core/OscillatorModel.h,
// the formulas given by core/ModelState.h.
#pragma once

#include "core/ModelState.h"
#include "core/SoftModelTick.h"

#include <cstdint>
#include <optional>

inline bool Oscillator::Truncate(Extended sum, std::int32_t& truncated) {
    return sum.TruncateToInt32(truncated);
}

// The steps and the pixel sums in the software type's fused forms: the same roundings as the
// plain operations, in one integer computation each (core/SoftModelTick.h).
inline void TOscillatorModel::Tick() {
    Oscillator::SoftTick(*this);
}

inline std::optional<Oscillator::TPixel> TOscillatorModel::Pixel() const {
    return Oscillator::SoftPixel(*this);
}
