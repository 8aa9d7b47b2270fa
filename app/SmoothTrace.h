// SPDX-License-Identifier: MIT
#pragma once

#include "app/BandedStroke.h"
#include "app/PolylineSimplifier.h"
#include "app/TraceFeed.h"

#include <QColor>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// How the smooth line is drawn: `Scale` output pixels per pixel of the 800 by 600 picture.
struct TSmoothStyle {
    std::int32_t Scale = 1;
    double LineWidth = 1; // in output pixels
    QColor Color = Qt::white;
    QColor Background = Qt::black;
};

// The summed positions of the two bodies (not their pixels) as a thinned polyline, in the
// coordinates of the 800 by 600 picture: x = X[0] + X[1] + 400, y = Y[0] + Y[1] + 300, so
// that the pixel (c, r) of the window's picture is the square from (c, r) to (c + 1, r + 1).
// The tolerance of the thinning is a sixteenth of an output pixel of a picture at least 4
// times the size, so the thinned line draws as the full one.
class TSmoothTrace : public TTraceFeed {
public:
    explicit TSmoothTrace(std::int32_t scale);

    bool Start(const TOscillatorModel& model) override;
    bool Tick(const TOscillatorModel& model) override;

    TPolylineSimplifier& Line() { return line_; }

    // Calls `take` whenever LongLine points are kept, for a reader that takes them and
    // forgets them, so that the line's memory does not grow with the ticks.
    static constexpr std::size_t LongLine = std::size_t{1} << 16;
    void WhenLong(std::function<void()> take) { whenLong_ = std::move(take); }

    static double Tolerance(std::int32_t scale);

private:
    TPolylineSimplifier line_;
    std::function<void()> whenLong_;
};

// The smooth line as an antialiased raster picture, drawn with Qt's painter on a thread
// pool's threads, in bands of rows (TBandedStroke). It draws the line in pieces as it grows, each
// going on from the last point of the one before: the kept points each time LongLine of
// them have gathered, and those kept since at each call of Picture. So the line's memory
// stays bounded, and a film of frames costs no more than one picture. The painter is put
// away between calls: the picture can then be read, and given texts, without a copy of it.
class TSmoothPicture {
public:
    // Paints on `pool`'s threads, which must outlive it, in `bands` bands of rows, or as many
    // as keep every thread busy when 0; the pixels are the same. Throws std::bad_alloc when
    // the picture cannot be had.
    TSmoothPicture(TSmoothTrace& trace, const TSmoothStyle& style, TThreadPool& pool,
                   std::int32_t bands = 0);

    QImage& Picture();

private:
    void DrawKept();

    TSmoothTrace& trace_;
    QImage image_;
    TBandedStroke stroke_;
};
