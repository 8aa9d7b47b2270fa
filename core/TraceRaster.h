// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte, blue in the third. The trace uses only these
// two.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// The rows of a 24-bit picture, top row first, BytesPerLine apart (a row may be padded past
// its pixels). A pixel is three bytes, red, green, blue, so a TColor's bytes lie in memory
// low byte first. The trace's 800 by 600 picture, in the window and in the renderer, is
// drawn and read through it; the renderer's finer pictures (app/ScaledRaster.cpp) and the
// view's scaled copies (platform/TImage.cpp) set and copy their pixels themselves.
struct TTraceRaster {
    static constexpr int BytesPerPixel = 3;

    std::uint8_t* Bits;
    std::ptrdiff_t BytesPerLine;

    // The pixel at column x, row y, which the caller keeps inside the picture.
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) const {
        std::uint8_t* const pixel = PixelBytes(x, y);
        pixel[0] = static_cast<std::uint8_t>(color);
        pixel[1] = static_cast<std::uint8_t>(color >> 8);
        pixel[2] = static_cast<std::uint8_t>(color >> 16);
    }

    TColor Pixel(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* const pixel = PixelBytes(x, y);
        return TColor{pixel[0]} | TColor{pixel[1]} << 8 | TColor{pixel[2]} << 16;
    }

    // Sets every pixel of the width by height picture to black; the rows' padding is left.
    void Clear(std::int32_t width, std::int32_t height) const;

private:
    std::uint8_t* PixelBytes(std::int32_t x, std::int32_t y) const {
        return Bits + y * BytesPerLine + std::ptrdiff_t{x} * BytesPerPixel;
    }
};
