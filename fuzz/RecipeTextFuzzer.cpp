// SPDX-License-Identifier: MIT
// The input as a recipe's three texts, the values, the ticks and the options, separated by
// zero bytes, as a picture's text chunks carry them.
// Properties: no undefined behaviour and no leak (the sanitizers); only an Exception
// leaves the reader, its message one short line of printable text; a recipe read is
// written to texts that read back to the same recipe, and to an SVG description that does
// too where its options are the renderer's.
#include "core/Exceptions.h"
#include "core/PictureRecipe.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using fuzz_check::Require;
using TTexts = std::map<std::string, std::string, std::less<>>;

std::optional<TPictureRecipe> Read(const TTexts& texts) {
    return RecipeFromTexts([&texts](std::string_view key) {
        const auto found = texts.find(key);
        return found == texts.end() ? std::string() : found->second;
    });
}

bool Same(const std::optional<TPictureRecipe>& a, const TPictureRecipe& b) {
    return a && a->Values == b.Values && a->Ticks == b.Ticks && a->Options == b.Options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::array<const char*, 3> keys = {RecipeKey::Values, RecipeKey::Ticks,
                                             RecipeKey::Options};
    TTexts texts;
    std::size_t start = 0;
    for (const char* key : keys) {
        if (start > bytes.size()) {
            break;
        }
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        texts[key] = bytes.substr(start, end - start);
        start = end + 1;
    }
    std::optional<TPictureRecipe> recipe;
    try {
        recipe = Read(texts);
    } catch (const Exception& error) {
        const std::string& message = error.Message();
        Require(
            !message.empty() && message.size() < 400 &&
                std::none_of(message.begin(), message.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20U; }),
            [&] { return "the message is not one short line: " + fuzz_check::Quoted(message); });
        return 0;
    }
    if (!recipe) {
        return 0;
    }
    const auto pairs = RecipeTexts(*recipe);
    Require(Same(Read(TTexts(pairs.begin(), pairs.end())), *recipe),
            [&] { return "the recipe does not survive its texts: " + fuzz_check::Quoted(bytes); });
    const bool renderersOptions =
        recipe->Options.empty() ||
        (recipe->Options.starts_with("--") && recipe->Options.find(';') == std::string::npos);
    if (renderersOptions) {
        const auto described = DescriptionTexts(RecipeDescription(*recipe));
        Require(Same(Read(TTexts(described.begin(), described.end())), *recipe), [&] {
            return "the recipe does not survive its description: " + fuzz_check::Quoted(bytes);
        });
    }
    return 0;
}
