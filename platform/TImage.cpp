// SPDX-License-Identifier: MIT
#include "platform/TImage.h"

#include "platform/TPicture.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::Draw(int x, int y, const TPicture& picture) {
    if (content_.isNull()) {
        content_ = QImage(size(), QImage::Format_RGB888);
        content_.fill(Qt::white);
    }
    // The overlap of the picture and the content, in content coordinates; 64-bit so that
    // no position plus size can overflow.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{x} + picture.Width(), content_.width());
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{y} + picture.Height(), content_.height());
    if (left >= right || top >= bottom) {
        return;
    }
    // Both images are 24-bit, so a row of the overlap is one block of bytes.
    const QImage& source = picture.Image();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(right - left);
    std::uint8_t* target = content_.bits();
    for (std::int64_t row = top; row < bottom; ++row) {
        std::memcpy(target + row * content_.bytesPerLine() + 3 * left,
                    source.constBits() + (row - y) * source.bytesPerLine() + 3 * (left - x),
                    rowBytes);
    }
    update(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top)));
}

void TImage::paintEvent(QPaintEvent* event) {
    if (content_.isNull()) {
        return;
    }
    // One content pixel per logical pixel; scaled to the device without smoothing, so the
    // trace stays crisp at any pixel ratio.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = event->rect() & content_.rect();
    painter.drawImage(area, content_, area);
}
