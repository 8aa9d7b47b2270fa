// SPDX-License-Identifier: MIT
#include "app/ScaledRaster.h"

#include "core/ClippedWalk.h"
#include "core/TraceGeometry.h"

#include <new>

TScaledRaster::TScaledRaster(std::int32_t scale, const QColor& color, const QColor& background)
    : scale_(scale), image_(Trace::Width * scale, Trace::Height * scale, QImage::Format_Mono) {
    if (image_.isNull()) {
        throw std::bad_alloc();
    }
    image_.setColorTable({background.rgba(), color.rgba()});
    image_.fill(0);
    bits_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
}

bool TScaledRaster::Start(const TOscillatorModel& model) {
    const auto pixel = model.ScaledPixel(scale_);
    if (!pixel) {
        return false;
    }
    pixX_ = pixel->X;
    pixY_ = pixel->Y;
    return true;
}

bool TScaledRaster::Tick(const TOscillatorModel& model) {
    const auto pixel = model.ScaledPixel(scale_);
    if (!pixel) {
        return false;
    }
    line_.SetEnds(pixX_, pixY_, pixel->X, pixel->Y);
    pixX_ = pixel->X;
    pixY_ = pixel->Y;
    const TPixelRect inside{0, 0, image_.width(), image_.height()};
    WalkInside(line_, inside, [this](std::int32_t x, std::int32_t y) {
        // Format_Mono keeps the leftmost pixel of a byte in its highest bit.
        bits_[y * bytesPerLine_ + x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
    });
    return true;
}

QImage RecolouredPicture(const QImage& exact, const QColor& color, const QColor& background) {
    QImage picture = exact.convertToFormat(QImage::Format_Indexed8,
                                           {QColor(Qt::black).rgb(), QColor(Qt::white).rgb()},
                                           Qt::ThresholdDither);
    picture.setColorTable({background.rgba(), color.rgba()});
    return picture;
}
