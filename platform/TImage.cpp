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

void TImage::SetZoom(double zoom) {
    if (!(zoom > 0)) {
        return;
    }
    zoom_ = zoom >= 1 ? std::floor(zoom) : zoom;
    FitToDevice();
    update();
}

void TImage::FitToDevice() {
    if (contentSize_.isEmpty()) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const qreal scale = DevicePixelsPerPixel(ratio) * zoom_ / ratio;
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

void TImage::paintEvent(QPaintEvent* event) {
    if (content_.isNull()) {
        return;
    }
    // The ratio of the device painted on now: the screen's, or a rendering's own.
    QPainter painter(this);
    const qreal ratio = painter.deviceTransform().m11();
    const double across = DevicePixelsPerPixel(ratio) * zoom_;
    if (zoom_ < 1) {
        // Scaled down by averaging, so that a line thinner than a device pixel still shows.
        const QSize device(static_cast<int>(std::lround(content_.width() * across)),
                           static_cast<int>(std::lround(content_.height() * across)));
        if (device.isEmpty()) {
            return;
        }
        QImage shown = content_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), shown);
        return;
    }
    // Only the content pixels under the exposed area, each repeated into a square of
    // `across` device pixels: a zoomed copy of the whole would take hundreds of megabytes.
    const auto whole = static_cast<int>(across);
    const QRectF exposed = QRectF(event->rect()).intersected(QRectF(rect()));
    const QRect pixels =
        QRect(QPoint(static_cast<int>(std::floor(exposed.left() * ratio / whole)),
                     static_cast<int>(std::floor(exposed.top() * ratio / whole))),
              QPoint(static_cast<int>(std::ceil(exposed.right() * ratio / whole)),
                     static_cast<int>(std::ceil(exposed.bottom() * ratio / whole))))
            .intersected(content_.rect());
    if (pixels.isEmpty()) {
        return;
    }
    QImage shown(pixels.size() * whole, content_.format());
    const std::size_t pixelBytes = 3;
    for (int row = 0; row < pixels.height(); ++row) {
        const std::uint8_t* from = content_.constScanLine(pixels.top() + row) +
                                   pixelBytes * static_cast<std::size_t>(pixels.left());
        std::uint8_t* to = shown.scanLine(row * whole);
        for (int column = 0; column < pixels.width(); ++column) {
            for (int repeat = 0; repeat < whole; ++repeat) {
                std::memcpy(to, from, pixelBytes);
                to += pixelBytes;
            }
            from += pixelBytes;
        }
        for (int repeat = 1; repeat < whole; ++repeat) {
            std::memcpy(shown.scanLine(row * whole + repeat), shown.constScanLine(row * whole),
                        pixelBytes * static_cast<std::size_t>(shown.width()));
        }
    }
    shown.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(pixels.topLeft()) * whole / ratio, shown);
}
