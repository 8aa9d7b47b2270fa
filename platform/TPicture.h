// SPDX-License-Identifier: MIT
#pragma once

#include "core/TraceRaster.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

// An off-screen 24-bit picture (QImage::Format_RGB888), its pixels laid out as
// TTraceRaster says. Its pixels are written straight into the image's memory, past QImage's
// copy-on-write: a QImage copied from Image() shares that memory and keeps following the
// writes; take Image().copy() for a snapshot.
class TPicture {
public:
    // Throws std::bad_alloc when the image cannot be had.
    TPicture(int width, int height);

    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // A pixel outside the picture is not drawn; that is not an error.
    void SetPixel(int x, int y, TColor color) {
        if (Contains(x, y)) {
            Raster().SetPixel(x, y, color);
        }
    }

    // clBlack for a pixel outside the picture.
    TColor Pixel(int x, int y) const {
        return Contains(x, y) ? TTraceRaster{bits_, bytesPerLine_}.Pixel(x, y) : clBlack;
    }

    // Every pixel black.
    void Clear() { Raster().Clear(width_, height_); }

    // The picture's rows, for code that writes many pixels, as the trace does.
    TTraceRaster Raster() { return {bits_, bytesPerLine_}; }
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
