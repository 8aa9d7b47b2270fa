// SPDX-License-Identifier: MIT
#pragma once

#include "app/TraceFeed.h"
#include "core/TQZ_ParaLine.h"

#include <QColor>
#include <QImage>

#include <cstdint>

// The trace on a grid `scale` times finer than the window's 800 by 600 pixels: each tick's
// segment joins the finer pixels of the previous and the new summed position
// (TOscillatorModel::ScaledPixel), walked by the line stepper and clipped to the picture as
// in the window, so the line stays one pixel thin while the figure gains detail. A
// two-colour picture: the trace in `color` on `background`.
class TScaledRaster : public TTraceFeed {
public:
    // Throws std::bad_alloc when the picture cannot be had.
    TScaledRaster(std::int32_t scale, const QColor& color, const QColor& background);

    bool Start(const TOscillatorModel& model) override;
    bool Tick(const TOscillatorModel& model) override;

    QImage& Picture() { return image_; }

private:
    std::int32_t scale_;
    QImage image_; // one bit per pixel: 1 for the trace
    std::uint8_t* bits_;
    std::ptrdiff_t bytesPerLine_;
    TQZ_ParaLine line_;
    std::int32_t pixX_ = 0;
    std::int32_t pixY_ = 0;
};

// The window's picture `exact` (white on black) with its two colours replaced.
QImage RecolouredPicture(const QImage& exact, const QColor& color, const QColor& background);
