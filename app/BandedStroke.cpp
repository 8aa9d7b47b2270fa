// SPDX-License-Identifier: MIT
#include "app/BandedStroke.h"

#include "core/TThreadPool.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Runs of segments this close together are stroked as one piece.
constexpr std::size_t JoinedGap = 2;

} // namespace

TBandedStroke::TBandedStroke(QImage& image, const QPen& pen, std::int32_t scale, std::int32_t bands,
                             TThreadPool& pool)
    : image_(image), pen_(pen), scale_(scale),
      bandRows_((image.height() + std::max(bands, 1) - 1) / std::max(bands, 1)),
      bands_((image.height() + bandRows_ - 1) / std::max(bandRows_, 1)), pool_(pool) {}

void TBandedStroke::Draw(const std::vector<QPointF>& points) {
    if (points.size() < 2) {
        return;
    }
    // The picture's own buffer (detached here, once, should the picture be shared), which
    // the bands then paint in together.
    uchar* const bits = image_.bits();
    if (bands_ == 1) {
        DrawBand(points, 0, bits);
        return;
    }
    pool_.ForEach(static_cast<std::size_t>(bands_), [&](std::size_t band) {
        DrawBand(points, static_cast<std::int32_t>(band), bits);
    });
}

void TBandedStroke::DrawBand(const std::vector<QPointF>& points, std::int32_t band, uchar* bits) {
    const std::int32_t top = band * bandRows_;
    const std::int32_t bottom = std::min(top + bandRows_, image_.height());
    // The reach of the pen's antialiased edge beyond its centre line, in the picture's
    // coordinates, and then the band's rows widened by it.
    const double reach = pen_.widthF() / 2 + 2.0 / scale_;
    const double low = top / static_cast<double>(scale_) - reach;
    const double high = bottom / static_cast<double>(scale_) + reach;
    const auto near = [&](std::size_t segment) {
        const double y0 = points[segment].y();
        const double y1 = points[segment + 1].y();
        return std::max(y0, y1) >= low && std::min(y0, y1) <= high;
    };

    QPainterPath path;
    const std::size_t segments = points.size() - 1;
    std::size_t segment = 0;
    while (segment < segments) {
        if (!near(segment)) {
            ++segment;
            continue;
        }
        // A piece: from one segment before the run to one after the last run within
        // JoinedGap of it.
        const std::size_t first = segment == 0 ? 0 : segment - 1;
        std::size_t last = segment;
        for (std::size_t next = segment + 1; next < segments && next <= last + JoinedGap + 1;
             ++next) {
            if (near(next)) {
                last = next;
            }
        }
        const std::size_t end = std::min(last + 1, segments - 1); // the last segment stroked
        path.moveTo(points[first]);
        for (std::size_t point = first + 1; point <= end + 1; ++point) {
            path.lineTo(points[point]);
        }
        segment = end + 1;
    }
    if (path.isEmpty()) {
        return;
    }
    // A picture of the whole size over the same buffer, so that the coordinates, and every
    // rounding of them, are those of one band over all of it; the clip keeps the band's rows.
    QImage whole(bits, image_.width(), image_.height(), image_.bytesPerLine(), image_.format());
    QPainter painter(&whole);
    painter.setClipRect(QRect(0, top, image_.width(), bottom - top));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale_, scale_);
    painter.setPen(pen_);
    painter.drawPath(path);
}
