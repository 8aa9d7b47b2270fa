// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureRecipe.h"
#include "core/PictureTexts.h"
#include "core/TByteSource.h"

#include <string>

// The recipe of the picture file at `path` (PNG, JPEG, SVG, PPM, PGM, PBM, XPM or XBM), read
// without decoding the image. Throws Exception with one short line for the user when the file
// cannot be read (with the system's reason), is not such a picture, is damaged or carries no
// recipe.
TPictureRecipe ReadRecipeFile(const std::string& path);

// The same from standard input, read from where it stands; what is passed over is read
// in pieces and dropped, so a pipe costs no more memory than a file. A pipe is read to its
// end once the recipe is read, so that the program writing into it finishes its picture.
TPictureRecipe ReadRecipeStandardInput();

// The same from `source`, the file called `name` in the messages, its compressed texts
// inflated by `inflate`.
TPictureRecipe ReadRecipe(TByteSource& source, const std::string& name,
                          const TInflater& inflate = BuiltInInflater());
