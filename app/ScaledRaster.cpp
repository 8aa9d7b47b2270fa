// SPDX-License-Identifier: MIT
#include "app/ScaledRaster.h"

#include "core/ClippedWalk.h"
#include "core/TraceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>

namespace {

using Oscillator::Extended;
using Oscillator::TPixel;

// Ends cut to this reach from the origin fit the line stepper's 32 bits after truncation.
const Extended Reach = 0x1p30;

bool IsFinite(const std::pair<Extended, Extended>& sums) {
    return Oscillator::IsFinite(sums.first) && Oscillator::IsFinite(sums.second);
}

// The part of the segment from `from` to `to` within Reach on both axes (Liang and
// Barsky's cut), as the truncated pixels of its ends; none when it passes outside.
std::optional<std::pair<TPixel, TPixel>> CutEnds(const std::pair<Extended, Extended>& from,
                                                 const std::pair<Extended, Extended>& to) {
    // A point of the segment is from + t * (dx, dy) with t from 0 to 1; enter and leave narrow
    // that range of t.
    const Extended dx = to.first - from.first;
    const Extended dy = to.second - from.second;
    Extended enter = 0;
    Extended leave = 1;
    const std::array<std::pair<Extended, Extended>, 4> bounds{{
        {-dx, from.first + Reach},
        {dx, Reach - from.first},
        {-dy, from.second + Reach},
        {dy, Reach - from.second},
    }};
    // Each bound demands t * toward <= room, so a negative toward gives a lower limit for t and a
    // positive one an upper limit. From x = 0 with dx = 2^31, the right bound gives leave = 0.5,
    // which puts the end at 2^30.
    for (const auto& [toward, room] : bounds) {
        // The segment runs parallel to this bound: it lies outside for its whole length or is not
        // limited by it, and dividing would fail.
        if (toward == 0) {
            if (room < 0) {
                return std::nullopt;
            }
        } else if (toward < 0) {
            enter = std::max(enter, room / toward);
        } else {
            leave = std::min(leave, room / toward);
        }
    }
    if (enter > leave) {
        return std::nullopt;
    }
    const auto start = Oscillator::PixelOfSums(from.first + enter * dx, from.second + enter * dy);
    const auto end = Oscillator::PixelOfSums(from.first + leave * dx, from.second + leave * dy);
    if (!start || !end) {
        return std::nullopt;
    }
    return std::pair{*start, *end};
}

} // namespace

TScaledRaster::TScaledRaster(std::int32_t scale, const QColor& color, const QColor& background)
    : scale_(scale), image_(Trace::Width * scale, Trace::Height * scale, QImage::Format_Mono) {
    if (image_.isNull()) {
        throw std::bad_alloc();
    }
    // Index 0 is the background and index 1 the trace, so the fill with 0 clears the picture and
    // setting a bit draws.
    image_.setColorTable({background.rgba(), color.rgba()});
    image_.fill(0);
    // The pointer is taken once, so image_ must keep this buffer: detaching or replacing it would
    // leave DrawTo writing elsewhere.
    bits_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
}

// A finite start without a pixel is still accepted, since DrawTo can cut the segment; only a sum
// that is not finite is refused.
bool TScaledRaster::Start(const TOscillatorModel& model) {
    sums_ = model.ScaledSums(scale_);
    pixel_ = Oscillator::PixelOfSums(sums_.first, sums_.second);
    return IsFinite(sums_);
}

bool TScaledRaster::Tick(const TOscillatorModel& model) {
    const TSums sums = model.ScaledSums(scale_);
    if (!IsFinite(sums)) {
        return false;
    }
    DrawTo(sums);
    return true;
}

void TScaledRaster::DrawTo(const TSums& to) {
    const std::optional<TPixel> end = Oscillator::PixelOfSums(to.first, to.second);
    const std::optional<std::pair<TPixel, TPixel>> ends =
        pixel_ && end ? std::pair{*pixel_, *end} : CutEnds(sums_, to);
    // The position moves on before the early return, so a segment that draws nothing still gives
    // the next one its start.
    sums_ = to;
    pixel_ = end;
    if (!ends) {
        return;
    }
    line_.SetEnds(ends->first.X, ends->first.Y, ends->second.X, ends->second.Y);
    const TPixelRect inside{0, 0, image_.width(), image_.height()};
    WalkInside(line_, inside, [this](std::int32_t x, std::int32_t y) {
        // Format_Mono keeps the leftmost pixel of a byte in its highest bit.
        bits_[y * bytesPerLine_ + x / 8] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
    });
}

// The conversion table puts black at index 0 and white at 1; the new table must keep that order,
// or the trace and the background would swap colours.
QImage RecolouredPicture(const QImage& exact, const QColor& color, const QColor& background) {
    QImage picture = exact.convertToFormat(QImage::Format_Indexed8,
                                           {QColor(Qt::black).rgb(), QColor(Qt::white).rgb()},
                                           Qt::ThresholdDither);
    picture.setColorTable({background.rgba(), color.rgba()});
    return picture;
}
