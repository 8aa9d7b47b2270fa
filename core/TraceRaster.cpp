// SPDX-License-Identifier: MIT
#include "core/TraceRaster.h"

#include <cstring>

void TTraceRaster::Clear(std::int32_t width, std::int32_t height) const {
    if (width <= 0) {
        return;
    }
    // Black is all zero bytes, so each row's pixels are one run of zeros.
    const auto rowBytes = static_cast<std::size_t>(width) * BytesPerPixel;
    for (std::int32_t y = 0; y < height; ++y) {
        std::memset(Bits + y * BytesPerLine, 0, rowBytes);
    }
}
