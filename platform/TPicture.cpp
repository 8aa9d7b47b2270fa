// SPDX-License-Identifier: MIT
#include "platform/TPicture.h"

#include <new>

TPicture::TPicture(int width, int height)
    : image_(width, height, QImage::Format_RGB888), width_(image_.width()),
      height_(image_.height()), bits_(image_.bits()), bytesPerLine_(image_.bytesPerLine()) {
    // QImage gives a null image instead of failing; a picture asked for with a size must
    // have its pixels.
    if (image_.isNull() && width > 0 && height > 0) {
        throw std::bad_alloc();
    }
}
