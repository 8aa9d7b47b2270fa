// SPDX-License-Identifier: MIT
#include "core/Presets.h"

#include <algorithm>
#include <array>

namespace {

// Each chosen by its picture. Frequencies go as the square root of CX, so CX2 = 4, 9, 16,
// 36 against CX1 = 1 give ratios 2, 3, 4 and 6; a negative B turns a body the other way.
constexpr std::array<TPreset, 12> Gallery = {{
    {"window",
     "the window's own start values: a three-bladed propeller",
     {300, 150, 0, 135, 1, 1, 100, 50, 0, 45, 16.05, 1}},
    {"arrowhead",
     "a three-cornered arrowhead: body #2 twice as fast, the other way round",
     {180, 180, 0, 0, 1, 0.8, 90, -90, 0, 0, 4, 0.8}},
    {"star",
     "a five-pointed star: body #2 four times as fast, the other way round",
     {180, 180, 0, 0, 1, 0.6, 100, -100, 0, 0, 16, 1}},
    {"heart",
     "a heart: body #2 twice as fast, the same way round",
     {160, 160, 0, 0, 1, 0.5, 80, 80, 0, 0, 4, 0.5}},
    {"fish",
     "a fish: two swings on crossed lines, three to two",
     {250, 0, 0, 0, 1, 0.4, 0, 250, 90, 0, 2.25, 0.4}},
    {"arches",
     "twin arches: two swings on crossed lines, two to one",
     {250, 0, 0, 0, 1, 0.4, 0, 280, 45, 0, 4, 0.6}},
    {"spiral",
     "a spiral: one body alone, circling inwards",
     {280, 280, 0, 0, 1, 1.5, 0, 0, 0, 0, 1, 0.1}},
    {"pinwheel",
     "a seven-bladed pinwheel: body #2 six times as fast, the other way round",
     {170, 170, 0, 0, 1, 0.5, 110, -110, 0, 0, 36, 2}},
    {"lattice",
     "a lattice: two flat ellipses crossed, of nearly one frequency",
     {220, 60, 0, 45, 1, 0.4, 220, 60, 0, -45, 1.05, 0.4}},
    {"vase",
     "a vase: small fast circles on a large slow one",
     {200, 200, 0, 0, 0.5, 0.3, 60, 60, 0, 0, 12.5, 0.8}},
    {"diamond",
     "a four-cornered diamond: body #2 three times as fast, the other way round",
     {200, 200, 0, 0, 1, 0.6, 70, -70, 0, 0, 9, 0.9}},
    {"coil",
     "a coil: body #1 soon braked by strong friction, body #2 circling on",
     {200, 200, 0, 0, 1, 3, 60, 60, 0, 0, 20, 0.3}},
}};

} // namespace

// The span views Gallery itself, which is constant and lives as long as the program, so a caller
// may keep it but cannot change an entry through it. An entry added or moved in the array shows
// here with no second list to keep in step.
std::span<const TPreset> Presets() {
    return Gallery;
}

// Searches from the front, so if two entries shared a name, the earlier one would be returned.
const TPreset* FindPreset(std::string_view name) {
    // The whole name must match, case included: "star" finds the third entry, while "Star" and
    // "sta" find none.
    const auto found = std::find_if(Gallery.begin(), Gallery.end(),
                                    [name](const TPreset& preset) { return preset.Name == name; });
    // The end iterator must not be dereferenced, so it is tested first and becomes null. Otherwise
    // the pointer leads into Gallery: "heart" gives the address of Presets()[3], which the caller
    // must not free.
    return found == Gallery.end() ? nullptr : &*found;
}
