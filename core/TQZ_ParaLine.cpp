// SPDX-License-Identifier: MIT
#include "core/TQZ_ParaLine.h"

namespace {

// One step of the cursor. Past the end of a walk at the edge of the 32-bit range this step
// cannot be represented; it wraps (the cursor is not used there), and going through
// uint32_t keeps that wrap well defined.
std::int32_t Step(std::int32_t v, bool forward) {
    const std::uint32_t delta = forward ? 1u : ~0u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + delta);
}

// start moved `steps` toward the end; only called for points of the segment, which lie
// between the ends and so fit in 32 bits.
std::int32_t Advanced(std::int32_t start, bool forward, std::int64_t steps) {
    return static_cast<std::int32_t>(forward ? start + steps : start - steps);
}

} // namespace

void TQZ_ParaLine::SetEnds(std::int32_t startX, std::int32_t startY, std::int32_t endX,
                           std::int32_t endY) {
    startX_ = startX;
    startY_ = startY;
    dX_ = std::int64_t{endX} - startX;
    dY_ = std::int64_t{endY} - startY;
    absDX_ = dX_ < 0 ? -dX_ : dX_;
    absDY_ = dY_ < 0 ? -dY_ : dY_;
    xMajor_ = absDY_ <= absDX_;
    xForward_ = dX_ >= 0;
    yForward_ = dY_ >= 0;
}

void TQZ_ParaLine::First(std::int32_t& cx, std::int32_t& cy) {
    err_ = MajorExtent() / 2;
    remaining_ = MajorExtent();
    cx = startX_;
    cy = startY_;
}

bool TQZ_ParaLine::Next(std::int32_t& cx, std::int32_t& cy) {
    std::int32_t& major = xMajor_ ? cx : cy;
    std::int32_t& minor = xMajor_ ? cy : cx;
    const bool majorForward = xMajor_ ? xForward_ : yForward_;
    const bool minorForward = xMajor_ ? yForward_ : xForward_;

    // The minor step belongs to the same new point and is decided first.
    err_ += MinorExtent();
    if (err_ >= MajorExtent()) {
        minor = Step(minor, minorForward);
        err_ -= MajorExtent();
    }
    major = Step(major, majorForward);

    // Counting the steps left, rather than comparing the cursor with the end, keeps an end
    // at the edge of the 32-bit range walkable.
    if (remaining_ == 0) {
        return false;
    }
    --remaining_;
    return true;
}

void TQZ_ParaLine::Seek(std::int64_t k, std::int32_t& cx, std::int32_t& cy) {
    const std::int64_t majorExtent = MajorExtent();
    // Point k has taken floor((M/2 + k·m) / M) minor steps, and the error left over is the
    // remainder. With k <= M < 2^32 and m <= M the numerator stays below
    // (2^32 - 1)^2 + 2^31 < 2^64, so 64 unsigned bits hold it exactly.
    std::int64_t minorSteps = 0;
    err_ = 0;
    if (majorExtent > 0) {
        const auto bigM = static_cast<std::uint64_t>(majorExtent);
        const std::uint64_t sum =
            bigM / 2 + static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(MinorExtent());
        minorSteps = static_cast<std::int64_t>(sum / bigM);
        err_ = static_cast<std::int64_t>(sum % bigM);
    }
    remaining_ = majorExtent - k;

    const std::int64_t xSteps = xMajor_ ? k : minorSteps;
    const std::int64_t ySteps = xMajor_ ? minorSteps : k;
    cx = Advanced(startX_, xForward_, xSteps);
    cy = Advanced(startY_, yForward_, ySteps);
}
