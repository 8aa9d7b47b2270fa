// SPDX-License-Identifier: MIT
#pragma once

#include "core/TByteSource.h"

#include <functional>
#include <map>
#include <string>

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

// Throws Exception with one short line ("the PNG is damaged: ...") where a part it reads is
// damaged, or with the system's reason where reading fails.
TPictureTexts ReadPictureTexts(TByteSource& source);
