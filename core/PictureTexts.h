// SPDX-License-Identifier: MIT
#pragma once

#include "core/TByteSource.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

// The texts a picture carries under the recipe's keys (RecipeKey::Values, Ticks, Options),
// read from the file's own structure without decoding the image, so that a picture of any
// size reads in a moment and a hostile one costs no more than its length: a PNG's text
// chunks (tEXt, zTXt, iTXt), a JPEG's comments ("key: text"), an SVG's description, the
// comments of a PBM's, PGM's or PPM's header ("# key: text") and those before an XPM's or an
// XBM's data ("/* key: text */").
struct TPictureTexts {
    bool IsPicture = false; // the file is of one of those formats
    std::map<std::string, std::string, std::less<>> Texts;
};

// The longest recipe text read; a longer one is damage.
inline constexpr std::size_t LongestRecipeText = 4096;

// The start of what a compressed text inflates to: no more than its limit and one byte of
// it, and whether its stream ended within them.
struct TInflatedText {
    std::string Text;
    bool Ended = false;
};
// Inflates a zlib stream, stopping past `limit` bytes of text; empty where the build reads
// no compressed text. The reader asks it only for a recipe's text whose chunk is whole and
// passes its check sum.
using TInflater = std::function<TInflatedText(std::string_view compressed, std::size_t limit)>;
// zlib's, in a build that has it.
TInflater BuiltInInflater();

// Throws Exception with one short line ("the PNG is damaged: ...") where a part it reads is
// damaged, or with the system's reason where reading fails.
TPictureTexts ReadPictureTexts(TByteSource& source, const TInflater& inflate = BuiltInInflater());
