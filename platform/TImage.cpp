// SPDX-License-Identifier: MIT
#include "platform/TImage.h"

#include "platform/TPicture.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

int TImage::DevicePixelsPerPixel(qreal devicePixelRatio) {
    // A little slack, so that a ratio computed as 1.9999999 still counts as 2.
    return std::max(1, static_cast<int>(std::floor(devicePixelRatio + 1e-6)));
}

void TImage::SetContentSize(QSize size) {
    contentSize_ = size;
    FitToDevice();
}

void TImage::FitToDevice() {
    if (contentSize_.isEmpty()) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const qreal scale = DevicePixelsPerPixel(ratio) / ratio;
    setFixedSize(static_cast<int>(std::ceil(contentSize_.width() * scale - 1e-6)),
                 static_cast<int>(std::ceil(contentSize_.height() * scale - 1e-6)));
}

bool TImage::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) {
        FitToDevice();
    }
    return QWidget::event(event);
}

void TImage::Draw(int x, int y, const TPicture& picture) {
    if (content_.isNull()) {
        content_ = QImage(contentSize_.isEmpty() ? size() : contentSize_, QImage::Format_RGB888);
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
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (content_.isNull()) {
        return;
    }
    // The ratio of the device painted on now: the screen's, or a rendering's own.
    QPainter painter(this);
    const qreal ratio = painter.deviceTransform().m11();
    QImage shown = content_; // shares the pixels
    shown.setDevicePixelRatio(ratio / DevicePixelsPerPixel(ratio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), shown);
}
