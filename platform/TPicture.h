// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte, blue in the third. The trace uses only these
// two.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// An off-screen 24-bit picture. Each pixel is three bytes in the order red, green, blue
// (QImage::Format_RGB888), so a TColor's bytes land in memory low byte first.
//
// Pixel writes go straight into the image's memory, past QImage's copy-on-write: a QImage
// copied from Image() shares that memory and keeps following the writes. Take
// Image().copy() for a snapshot.
class TPicture {
public:
    // Throws std::bad_alloc when the image cannot be had.
    TPicture(int width, int height);

    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // A pixel outside the picture is not drawn; that is not an error.
    //
    // Fast in a loop, as Run's clear of all 480,000 pixels is: the bytes are written as
    // char8_t, which unlike unsigned char may not alias this picture's fields, and the
    // fields are read before the test, on every call; so the compiler keeps them in
    // registers across the loop instead of reloading them after every byte.
    void SetPixel(int x, int y, TColor color) {
        char8_t* const bits = reinterpret_cast<char8_t*>(bits_);
        const std::ptrdiff_t bytesPerLine = bytesPerLine_;
        if (!Contains(x, y)) {
            return;
        }
        char8_t* pixel = bits + y * bytesPerLine + 3 * static_cast<std::ptrdiff_t>(x);
        pixel[0] = static_cast<char8_t>(color);
        pixel[1] = static_cast<char8_t>(color >> 8);
        pixel[2] = static_cast<char8_t>(color >> 16);
    }

    // clBlack for a pixel outside the picture.
    TColor Pixel(int x, int y) const;

    // The rows of the picture, top row first, BytesPerLine() apart.
    std::uint8_t* Bits() { return bits_; }
    std::ptrdiff_t BytesPerLine() const { return bytesPerLine_; }

    const QImage& Image() const { return image_; }

private:
    // One unsigned comparison per axis also rejects negative coordinates.
    bool Contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }

    QImage image_;
    int width_;
    int height_;
    std::uint8_t* bits_;
    std::ptrdiff_t bytesPerLine_;
};
