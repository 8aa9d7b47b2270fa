// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The trace picture: 800 by 600 pixels; the summed position (0, 0) of the
// two bodies lies at its centre pixel; rows grow downward.
namespace Trace {
inline constexpr std::int32_t Width = 800;
inline constexpr std::int32_t Height = 600;
inline constexpr std::int32_t OriginX = 400;
inline constexpr std::int32_t OriginY = 300;
} // namespace Trace
