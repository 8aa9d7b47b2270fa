// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureOptions.h"
#include "core/PictureRecipe.h"

#include <QImage>

// The picture `recipe` makes with `options`, drawn by the renderer's own code: its start
// values run for its ticks, as orbilux-render --ticks draws them, and the picture carries
// the recipe with the options, so that --values-from makes it again. Throws Exception when
// the values make no run and std::bad_alloc when the picture cannot be had.
QImage RecipePicture(const TPictureRecipe& recipe, const TPictureOptions& options);
