// SPDX-License-Identifier: MIT
// The input as the bytes of a picture file, read for its recipe as --values-from and the
// window read one: a PNG, a JPEG, an SVG or anything else.
// Properties: no undefined behaviour, no access outside the input and no leak (the
// sanitizers); no hang; only an Exception leaves the reader, its message one short line of
// printable text; and a recipe read survives its own texts unchanged.
#include "core/Exceptions.h"
#include "core/PictureRecipe.h"
#include "core/RecipeFile.h"
#include "core/TMemorySource.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace {

using fuzz_check::Require;

bool IsOneShortLine(const std::string& message) {
    return !message.empty() && message.size() < 400 &&
           std::none_of(message.begin(), message.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20U; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TMemorySource source(bytes);
    TPictureRecipe recipe;
    try {
        recipe = ReadRecipe(source, "x");
    } catch (const Exception& error) {
        Require(IsOneShortLine(error.Message()), [&] {
            return "the message is not one short line: " + fuzz_check::Quoted(error.Message());
        });
        return 0;
    }
    const auto pairs = RecipeTexts(recipe);
    const std::map<std::string, std::string, std::less<>> texts(pairs.begin(), pairs.end());
    const auto again = RecipeFromTexts([&texts](std::string_view key) {
        const auto found = texts.find(key);
        return found == texts.end() ? std::string() : found->second;
    });
    Require(again && again->Values == recipe.Values && again->Ticks == recipe.Ticks &&
                again->Options == recipe.Options,
            [&] { return "the recipe does not survive its texts: " + fuzz_check::Quoted(bytes); });
    return 0;
}
