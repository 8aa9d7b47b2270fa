// SPDX-License-Identifier: MIT
#include "core/PictureRecipe.h"

#include "core/Exceptions.h"
#include "core/StartValuesText.h"
#include "core/Version.h"

#include <charconv>
#include <system_error>

std::vector<std::pair<std::string, std::string>> RecipeTexts(const TPictureRecipe& recipe) {
    std::vector<std::pair<std::string, std::string>> texts{
        {RecipeKey::Values, StartValuesText(recipe.Values)},
        {RecipeKey::Ticks, std::to_string(recipe.Ticks)},
    };
    if (!recipe.Options.empty()) {
        texts.emplace_back(RecipeKey::Options, recipe.Options);
    }
    texts.emplace_back(RecipeKey::Software, "Orbilux " + std::string(ProgramVersion));
    return texts;
}

std::optional<TPictureRecipe>
RecipeFromTexts(const std::function<std::string(std::string_view key)>& textOf) {
    const std::string values = textOf(RecipeKey::Values);
    if (values.empty()) {
        return std::nullopt;
    }
    TPictureRecipe recipe;
    recipe.Values = ParseStartValuesText(values);
    const std::string ticks = textOf(RecipeKey::Ticks);
    if (!ticks.empty()) {
        const std::from_chars_result read =
            std::from_chars(ticks.data(), ticks.data() + ticks.size(), recipe.Ticks);
        if (read.ec != std::errc{} || read.ptr != ticks.data() + ticks.size()) {
            throw Exception("the picture's tick count '" + ticks + "' is not a whole number");
        }
    }
    recipe.Options = textOf(RecipeKey::Options);
    return recipe;
}
