// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <cstdint>
#include <string>
#include <string_view>

// The start values of orbilux-render's --preset and --random, from the core's gallery and
// its Randomise, as the window's menu takes them.

// Throws TUsageError for a name the gallery does not hold.
TStartValues PresetStartValues(std::string_view name);

// The values Randomise draws from `seed`, read as the boxes would read their texts.
TStartValues RandomStartValues(std::uint64_t seed);

// The gallery for --preset list: one line per preset, its name and its description.
std::string PresetListText();
