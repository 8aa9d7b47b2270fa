// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureRecipe.h"

#include <QImage>

#include <optional>

// The recipe in a picture's text chunks, on Qt's images.

// Sets the recipe's text keys on `image`, and Software to the program and its version.
void WriteRecipe(QImage& image, const TPictureRecipe& recipe);

// The recipe `image` carries, or none when it carries no start values. Throws Exception
// when the values or the ticks it carries do not read.
std::optional<TPictureRecipe> ReadRecipe(const QImage& image);
