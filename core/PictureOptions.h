// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a picture of the trace looks beyond the window's own: the renderer's --scale,
// --smooth, --line-width, --color and --background, which the window and the page offer
// too. Colours are 0xAARRGGBB, as Qt's QRgb holds them.
struct TPictureOptions {
    static constexpr std::int32_t LargestScale = 16;
    static constexpr double LargestLineWidth = 256;
    static constexpr std::uint32_t White = 0xFFFFFFFF;
    static constexpr std::uint32_t Black = 0xFF000000;

    std::int32_t Scale = 1; // the grid is Scale times finer than 800 by 600
    bool Smooth = false;    // the summed positions as an antialiased polyline
    double LineWidth = 1;   // of the smooth line, in output pixels
    std::uint32_t Color = White;
    std::uint32_t Background = Black;

    // True when the colours are the window's white on black.
    bool HasWindowColours() const { return Color == White && Background == Black; }
    // True when the picture is the window's own: no option changes how it looks.
    bool IsExactPicture() const { return Scale == 1 && !Smooth && HasWindowColours(); }

    bool operator==(const TPictureOptions&) const = default;
};

// The options as the renderer's command line gives them and a picture's recipe carries
// them ("--scale 4 --smooth --line-width 2 --color #ff8000"); empty for the window's
// picture. The line width is written only with --smooth, where it shows.
std::string PictureOptionsText(const TPictureOptions& options);

// Reads that text back, colours as #rrggbb or #aarrggbb. Throws Exception naming what does
// not read.
TPictureOptions ParsePictureOptionsText(std::string_view text);

// "#rrggbb" for an opaque colour, else "#aarrggbb".
std::string ColourText(std::uint32_t colour);
// The colour of "#rrggbb" or "#aarrggbb" (either case), or none.
std::optional<std::uint32_t> ParseColourText(std::string_view text);
