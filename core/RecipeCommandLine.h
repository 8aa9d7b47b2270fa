// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureRecipe.h"

#include <string>

// The renderer's command line that draws the picture of `recipe` again, as Copy Values puts
// it on the clipboard: "orbilux-render --ticks N --png orbilux.png A1 ... CV2".
std::string RecipeCommandLine(const TPictureRecipe& recipe);
