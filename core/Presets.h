// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <span>
#include <string_view>

// A named set of start values of the gallery, chosen for its picture.
struct TPreset {
    std::string_view Name;        // one word, as --preset takes it: "rosette"
    std::string_view Description; // a short line of what the picture shows
    TStartValues Values;          // in the window's order A1 .. CV2
};

// The gallery, in the order the menus list it.
std::span<const TPreset> Presets();

// The preset of that name, or none.
const TPreset* FindPreset(std::string_view name);
