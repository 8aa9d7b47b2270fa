// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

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

// Sets the recipe's text keys on `image`, and Software to the program and its version.
void WriteRecipe(QImage& image, const TPictureRecipe& recipe);

// The recipe `image` carries, or none when it carries no start values. Throws Exception
// when the values or the ticks it carries do not read.
std::optional<TPictureRecipe> ReadRecipe(const QImage& image);

// The recipe of the picture file at `path`. Throws Exception with a message for the user
// when the file cannot be read as a picture or carries no recipe.
TPictureRecipe ReadRecipeFile(const QString& path);
