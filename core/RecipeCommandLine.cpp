// SPDX-License-Identifier: MIT
#include "core/RecipeCommandLine.h"

#include "core/StartValuesText.h"

// Joins the recipe's tick count and start values into one line; absent ticks become 0.
std::string RecipeCommandLine(const TPictureRecipe& recipe) {
    return "orbilux-render --ticks " + std::to_string(recipe.Ticks.value_or(0)) +
           " --png orbilux.png " + StartValuesText(recipe.Values);
}
