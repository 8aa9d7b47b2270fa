// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

// The values of orbilux-render's film options (--fps, --seconds) and their bounds. Each
// throws TUsageError for what cannot be carried out.

inline constexpr std::uint32_t DefaultFilmFps = 30;
inline constexpr double DefaultFilmSeconds = 10;
inline constexpr std::uint32_t MostFilmFps = 120;
inline constexpr double MostFilmSeconds = 3600;
// The largest --scale a film takes: 3200 by 2400 frames, already beyond what many players
// decode smoothly, and the encoding's time grows with the pixels.
inline constexpr std::int32_t LargestFilmScale = 4;

// --fps: a whole number of frames a second from 1 to MostFilmFps.
std::uint32_t FilmFps(std::string_view text);
// --seconds: the film's length, above 0 and up to MostFilmSeconds.
double FilmSeconds(std::string_view text);
