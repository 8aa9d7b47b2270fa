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
    // None: the renderer's own end, when the picture stops changing.
    std::optional<std::uint64_t> Ticks;
    // The renderer's options beyond the exact picture, as on its command line ("--scale 4
    // --smooth"); empty for the exact 800 by 600 picture the window shows.
    std::string Options;
};

// The most ticks a recipe or the renderer's --ticks may ask for: about half an hour of the
// optimised renderer's time, where a larger count would run for days or for ever.
inline constexpr std::uint64_t MostTicks = 100'000'000'000;

namespace RecipeKey {
inline constexpr const char* Values = "Orbilux Values";
inline constexpr const char* Ticks = "Orbilux Ticks";
inline constexpr const char* Options = "Orbilux Options";
inline constexpr const char* Software = "Software"; // "Orbilux 1.0.0"
} // namespace RecipeKey

// The recipe as a picture's key and text pairs, Software ("Orbilux 1.0.0") included.
std::vector<std::pair<std::string, std::string>> RecipeTexts(const TPictureRecipe& recipe);

// The recipe as an SVG's description carries it: "Orbilux 1.0.0; values A1 ... CV2; ticks N"
// and "; " with the options when there are any.
std::string RecipeDescription(const TPictureRecipe& recipe);

// The key and text pairs of such a description; none when it is not one.
std::vector<std::pair<std::string, std::string>> DescriptionTexts(std::string_view description);

// The recipe of a picture whose text under a key `textOf` gives (empty when it has none),
// or none when it carries no start values. Throws Exception when the values or the ticks
// it carries do not read, or the ticks are more than MostTicks.
std::optional<TPictureRecipe>
RecipeFromTexts(const std::function<std::string(std::string_view key)>& textOf);
