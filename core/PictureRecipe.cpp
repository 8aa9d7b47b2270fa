// SPDX-License-Identifier: MIT
#include "core/PictureRecipe.h"

#include "core/Exceptions.h"
#include "core/StartValuesText.h"
#include "core/Version.h"

#include <charconv>
#include <system_error>

// Turns a picture's recipe into text and back, in two shapes: separate key and text pairs, or one
// line joined with "; ". Both writers leave out ticks and options that are not set.
// DescriptionTexts splits the line into the same pairs without checking the values or the count;
// RecipeFromTexts does that checking for pairs of either origin, through its lookup function.
std::vector<std::pair<std::string, std::string>> RecipeTexts(const TPictureRecipe& recipe) {
    std::vector<std::pair<std::string, std::string>> texts{
        {RecipeKey::Values, StartValuesText(recipe.Values)},
    };
    if (recipe.Ticks) {
        texts.emplace_back(RecipeKey::Ticks, std::to_string(*recipe.Ticks));
    }
    if (!recipe.Options.empty()) {
        texts.emplace_back(RecipeKey::Options, recipe.Options);
    }
    texts.emplace_back(RecipeKey::Software, "Orbilux " + std::string(ProgramVersion));
    return texts;
}

std::string RecipeDescription(const TPictureRecipe& recipe) {
    return "Orbilux " + std::string(ProgramVersion) + "; values " + StartValuesText(recipe.Values) +
           (recipe.Ticks ? "; ticks " + std::to_string(*recipe.Ticks) : std::string()) +
           (recipe.Options.empty() ? "" : "; " + recipe.Options);
}

std::vector<std::pair<std::string, std::string>> DescriptionTexts(std::string_view description) {
    std::vector<std::pair<std::string, std::string>> texts;
    if (!description.starts_with("Orbilux ")) {
        return texts;
    }
    std::string options;
    std::size_t start = description.find("; ");
    while (start != std::string_view::npos) {
        start += 2;
        const std::size_t end = description.find("; ", start);
        // For the last part end is npos: substr clamps the huge length to what is left, and start
        // then becomes npos, which ends the loop.
        const std::string_view part = description.substr(start, end - start);
        if (part.starts_with("values ")) {
            texts.emplace_back(RecipeKey::Values, part.substr(7));
        } else if (part.starts_with("ticks ")) {
            texts.emplace_back(RecipeKey::Ticks, part.substr(6));
        } else {
            // Parts of neither kind are joined again with the separator they were split at, so
            // options that contain "; " come back whole.
            options += (options.empty() ? "" : "; ") + std::string(part);
        }
        start = end;
    }
    if (!options.empty()) {
        texts.emplace_back(RecipeKey::Options, options);
    }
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
        std::uint64_t count = 0;
        const std::from_chars_result read =
            std::from_chars(ticks.data(), ticks.data() + ticks.size(), count);
        // The number must fill the whole text: "12x" stops at the x and "-5" has no unsigned
        // reading, so both are refused here. One too large for 64 bits is still consumed to its
        // end and passes on to the limit's message.
        if (read.ptr != ticks.data() + ticks.size() ||
            (read.ec != std::errc{} && read.ec != std::errc::result_out_of_range)) {
            throw Exception("the picture's tick count " + ShortQuoted(ticks) +
                            " is not a whole number");
        }
        // On overflow from_chars leaves count at 0, so comparing with the limit alone would accept
        // it.
        if (read.ec == std::errc::result_out_of_range || count > MostTicks) {
            throw Exception("the picture's tick count " + ShortQuoted(ticks) + " is more than " +
                            std::to_string(MostTicks) + ", the most a run may take");
        }
        recipe.Ticks = count;
    }
    recipe.Options = textOf(RecipeKey::Options);
    return recipe;
}
