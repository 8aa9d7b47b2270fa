// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a saved picture carries in its text chunks so that it can be made again: the twelve
// start values, the ticks drawn and the options that shaped it. The window and the
// renderer write and read the same keys.
struct TPictureRecipe {
    TStartValues Values{};
    std::uint64_t Ticks = 0;
    // The renderer's options beyond the exact picture, as on its command line ("--scale 4
    // --smooth"); empty for the exact 800 by 600 picture the window shows.
    std::string Options;
};

namespace RecipeKey {
inline constexpr const char* Values = "Orbilux Values";
inline constexpr const char* Ticks = "Orbilux Ticks";
inline constexpr const char* Options = "Orbilux Options";
inline constexpr const char* Software = "Software"; // "Orbilux 1.0.0"
} // namespace RecipeKey

// The recipe as a picture's key and text pairs, Software ("Orbilux 1.0.0") included.
std::vector<std::pair<std::string, std::string>> RecipeTexts(const TPictureRecipe& recipe);

// The recipe of a picture whose text under a key `textOf` gives (empty when it has none),
// or none when it carries no start values. Throws Exception when the values or the ticks
// it carries do not read.
std::optional<TPictureRecipe>
RecipeFromTexts(const std::function<std::string(std::string_view key)>& textOf);
