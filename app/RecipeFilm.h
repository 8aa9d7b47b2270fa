// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureOptions.h"
#include "core/PictureRecipe.h"

#include <cstdint>
#include <functional>
#include <string>

// The film of the trace growing that `recipe` makes with `options`, written into `path` by
// the renderer's own film code as orbilux-render --ticks --film writes it: frames at its
// default rate and length, the last one showing the picture's last change. `going` is told
// of the ticks drawn so far and of the run's ticks at every frame; when it answers false
// the film is given up, nothing written, and TFilmCancelled thrown. Throws Exception with the
// reason when the film cannot be made or written.
void RecipeFilm(const TPictureRecipe& recipe, const TPictureOptions& options,
                const std::string& path,
                const std::function<bool(std::uint64_t ticks, std::uint64_t runTicks)>& going);

// What RecipeFilm throws when it is given up.
struct TFilmCancelled {};
