// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureRecipe.h"

#include <QImage>
#include <QString>

#include <optional>

// The recipe in a picture's text chunks, on Qt's images.

// Sets the recipe's text keys on `image`, and Software to the program and its version.
void WriteRecipe(QImage& image, const TPictureRecipe& recipe);

// The recipe `image` carries, or none when it carries no start values. Throws Exception
// when the values or the ticks it carries do not read.
std::optional<TPictureRecipe> ReadRecipe(const QImage& image);

// The recipe of the picture file at `path`. Throws Exception with a message for the user
// when the file cannot be read as a picture or carries no recipe.
TPictureRecipe ReadRecipeFile(const QString& path);
