// SPDX-License-Identifier: MIT
#pragma once

#include "app/TraceFeed.h"
#include "core/TQZ_ParaLine.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <optional>
#include <utility>

// The trace on a grid `scale` times finer than the window's 800 by 600 pixels: each tick's
// segment joins the finer pixels of the previous and the new summed position
// (TOscillatorModel::ScaledPixel), walked by the line stepper and clipped to the picture as
// in the window, so the line stays one pixel thin while the figure gains detail. A
// two-colour picture: the trace in `color` on `background`.
//
// It draws the window's run and never ends it: a finer pixel may leave the line stepper's
// 32 bits where the window's has not. Such a segment is first cut to the part of it within
// 2^30 finer pixels of the origin, in extended precision; the picture lies far inside, so
// only the rounding of the cut ends, at most a finer pixel there, separates what is drawn
// from the segment's own walk, and that far outside the picture.
class TScaledRaster : public TTraceFeed {
public:
    // Throws std::bad_alloc when the picture cannot be had.
    TScaledRaster(std::int32_t scale, const QColor& color, const QColor& background);

    bool Start(const TOscillatorModel& model) override;
    bool Tick(const TOscillatorModel& model) override;

    QImage& Picture() { return image_; }

private:
    using TSums = std::pair<Oscillator::Extended, Oscillator::Extended>;

    // Draws the segment from the previous summed position on the finer grid to `to`.
    void DrawTo(const TSums& to);

    std::int32_t scale_;
    QImage image_; // one bit per pixel: 1 for the trace
    std::uint8_t* bits_;
    std::ptrdiff_t bytesPerLine_;
    TQZ_ParaLine line_;
    TSums sums_{};                              // the previous summed position
    std::optional<Oscillator::TPixel> pixel_{}; // its pixel, when it has one
};

// The window's picture `exact` (white on black) with its two colours replaced.
QImage RecolouredPicture(const QImage& exact, const QColor& color, const QColor& background);
