// SPDX-License-Identifier: MIT
#include "app/FilmPlanes.h"

#include <algorithm>
#include <cstddef>

namespace {

// BT.709 in studio range: Y = 16 + 219/255 (Kr R + Kg G + Kb B), Cb = 128 + 224/255 (B - Y') /
// (2 (1 - Kb)), Cr = 128 + 224/255 (R - Y') / (2 (1 - Kr)), with Kr = 0.2126 and Kb = 0.0722,
// of 8-bit R, G, B; the weights in fixed point of 2^16, the result rounded to nearest.
constexpr std::int64_t One = 1 << 16;
// The three weights add up to 65536, exactly One, so white comes to 16 + 219 = 235 and greys gain
// no rounding error from the weights.
constexpr std::int64_t YR = 13933, YG = 46871, YB = 4732;
// Each chroma row adds up to 0, so that every grey gives exactly 128. A change to one weight needs
// a matching change in its row.
constexpr std::int64_t CbR = -7509, CbG = -25259, CbB = 32768;
constexpr std::int64_t CrR = 32768, CrG = -29763, CrB = -3005;
constexpr std::int64_t LumaDenominator = One * 255;
constexpr std::int64_t ChromaDenominator = One * 255 * 4; // of the sum of four pixels

// offset + numerator / denominator, rounded to nearest (denominator > 0), within 0 .. 255.
std::uint8_t Rounded(std::int64_t offset, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t twice = 2 * numerator + denominator;
    // Integer division drops the fraction towards zero, which would round negative numerators the
    // wrong way; the second branch rounds down instead. For -7 / 4, twice is -10 and the quotient
    // -(17 / 8) = -2, the nearest to -1.75.
    const std::int64_t quotient = twice >= 0
                                      ? twice / (2 * denominator)
                                      : -((-twice + 2 * denominator - 1) / (2 * denominator));
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(offset + quotient, 0, 255));
}

} // namespace

std::vector<std::uint8_t> FilmFrameBytes(const QImage& picture, TFilmPlanes planes) {
    // The pixels are read below as 32-bit QRgb values straight from the scan lines, which holds
    // only for this format.
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::size_t>(rgb.width());
    const auto height = static_cast<std::size_t>(rgb.height());
    const std::size_t area = width * height;
    const auto pixel = [&rgb](std::size_t x, std::size_t y) {
        return reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(y)))[x];
    };
    if (planes == TFilmPlanes::Gbr444) {
        std::vector<std::uint8_t> bytes(3 * area);
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                const QRgb colour = pixel(x, y);
                const std::size_t at = y * width + x;
                bytes[at] = static_cast<std::uint8_t>(qGreen(colour));
                bytes[area + at] = static_cast<std::uint8_t>(qBlue(colour));
                bytes[2 * area + at] = static_cast<std::uint8_t>(qRed(colour));
            }
        }
        return bytes;
    }
    // Halves are rounded down: with an odd width or height the last column or row would have luma
    // but no chroma, hence the even size asked of the caller.
    const std::size_t chromaWidth = width / 2;
    const std::size_t chromaArea = chromaWidth * (height / 2);
    std::vector<std::uint8_t> bytes(area + 2 * chromaArea);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb colour = pixel(x, y);
            // Pure red: 13933 * 219 / 65536 is 46.56, rounded to 47, so Y is 63.
            bytes[y * width + x] =
                Rounded(16, (YR * qRed(colour) + YG * qGreen(colour) + YB * qBlue(colour)) * 219,
                        LumaDenominator);
        }
    }
    // Chroma of the mean of each square's four pixels.
    for (std::size_t y = 0; y < height / 2; ++y) {
        for (std::size_t x = 0; x < chromaWidth; ++x) {
            std::int64_t red = 0;
            std::int64_t green = 0;
            std::int64_t blue = 0;
            // The four pixels are summed and not divided here, since ChromaDenominator holds the
            // 4; the only rounding is then the one in Rounded.
            for (const std::size_t dy : {0U, 1U}) {
                for (const std::size_t dx : {0U, 1U}) {
                    const QRgb colour = pixel(2 * x + dx, 2 * y + dy);
                    red += qRed(colour);
                    green += qGreen(colour);
                    blue += qBlue(colour);
                }
            }
            // The Cb plane starts after the luma and the Cr plane chromaArea bytes later. A
            // picture of 4 by 2 has 8 bytes of luma, Cb at 8 and 9, and Cr at 10 and 11.
            const std::size_t at = area + y * chromaWidth + x;
            bytes[at] =
                Rounded(128, (CbR * red + CbG * green + CbB * blue) * 224, ChromaDenominator);
            bytes[at + chromaArea] =
                Rounded(128, (CrR * red + CrG * green + CrB * blue) * 224, ChromaDenominator);
        }
    }
    return bytes;
}
