// SPDX-License-Identifier: MIT
#include "app/SmoothTrace.h"

#include "core/TThreadPool.h"
#include "core/TraceGeometry.h"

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

QImage BlankPicture(const TSmoothStyle& style) {
    QImage image(Trace::Width * style.Scale, Trace::Height * style.Scale,
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    image.fill(style.Background);
    return image;
}

// Bands enough for every thread of `pool` to take several, so that one crowded with the
// line does not hold up the rest; one band for one thread.
std::int32_t BandsForThreads(const TThreadPool& pool) {
    const unsigned threads = pool.Threads();
    return threads == 1 ? 1 : static_cast<std::int32_t>(4 * threads);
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
    if (whenLong_ && line_.Kept().size() >= LongLine) {
        whenLong_();
    }
    return true;
}

TSmoothPicture::TSmoothPicture(TSmoothTrace& trace, const TSmoothStyle& style, TThreadPool& pool,
                               std::int32_t bands)
    : trace_(trace), image_(BlankPicture(style)),
      stroke_(image_, LinePen(style), style.Scale, bands > 0 ? bands : BandsForThreads(pool),
              pool) {
    trace_.WhenLong([this] { DrawKept(); });
}

QImage& TSmoothPicture::Picture() {
    trace_.Line().Settle();
    DrawKept();
    return image_;
}

void TSmoothPicture::DrawKept() {
    TPolylineSimplifier& line = trace_.Line();
    stroke_.Draw(line.Kept());
    line.ForgetKeptButLatest();
}
