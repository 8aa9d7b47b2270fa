// SPDX-License-Identifier: MIT
#include "app/SmoothTrace.h"

#include "core/TraceGeometry.h"

#include <QPainter>

#include <algorithm>
#include <new>

namespace {

// Collects the summed position of each tick into a thinned polyline and paints it as an
// antialiased line. TSmoothTrace feeds the points to the simplifier, and TSmoothPicture paints on
// request what has been kept since its last call. The picture holds the trace by reference, so the
// trace must outlive it.
QPointF SummedPosition(const TOscillatorModel& model) {
    using Oscillator::Extended;
    return {static_cast<double>(static_cast<Extended>(model.X[0]) + model.X[1] + Trace::OriginX),
            static_cast<double>(static_cast<Extended>(model.Y[0]) + model.Y[1] + Trace::OriginY)};
}

// The painter draws in the 800 by 600 picture's coordinates, `scale` output pixels to one.
QPen LinePen(const TSmoothStyle& style) {
    // The painter's scaling also widens the pen, so the width is divided first: 2 output pixels at
    // scale 4 become 0.5 units.
    QPen pen(style.Color, style.LineWidth / style.Scale);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void DrawLine(QPainter& painter, const std::vector<QPointF>& points, std::size_t from) {
    if (points.size() - from >= 2) {
        painter.drawPolyline(points.data() + from, static_cast<int>(points.size() - from));
    }
}

} // namespace

TSmoothTrace::TSmoothTrace(std::int32_t scale) : line_(Tolerance(scale)) {}

double TSmoothTrace::Tolerance(std::int32_t scale) {
    // Scales 1 to 4 all give 1/64 of a picture unit; scale 8 gives 1/128.
    return 1.0 / (16.0 * std::max(scale, 4));
}

bool TSmoothTrace::Start(const TOscillatorModel& model) {
    line_.Add(SummedPosition(model));
    return true;
}

bool TSmoothTrace::Tick(const TOscillatorModel& model) {
    line_.Add(SummedPosition(model));
    return true;
}

TSmoothPicture::TSmoothPicture(TSmoothTrace& trace, const TSmoothStyle& style)
    : trace_(trace), style_(style), image_(Trace::Width * style.Scale, Trace::Height * style.Scale,
                                           QImage::Format_ARGB32_Premultiplied) {
    if (image_.isNull()) {
        throw std::bad_alloc();
    }
    image_.fill(style.Background);
}

QImage& TSmoothPicture::Picture() {
    TPolylineSimplifier& line = trace_.Line();
    line.Settle();
    const std::vector<QPointF>& points = line.Kept();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(style_.Scale, style_.Scale);
    painter.setPen(LinePen(style_));
    // Each call goes on from the last point drawn, so the pieces join.
    DrawLine(painter, points, drawn_ == 0 ? 0 : drawn_ - 1);
    // The image is never cleared, so this count keeps earlier pieces from being painted again.
    drawn_ = points.size();
    return image_;
}
