// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Walks the integer grid points of a straight segment from a start point to an end point,
// one point per call, with integer arithmetic only (Bresenham's manner).
//
// The walk along the major axis M = max(|dx|, |dy|) yields M + 1 points, both ends
// included. Point k lies k steps along the major axis and floor((2·k·m + M) / (2·M))
// steps along the minor axis (m the minor extent): the minor coordinate is k·m/M rounded
// to nearest, an exact half rounded away from the start. Equal extents walk x-major.
//
// The cursor belongs to the caller: First writes it, Next advances it in place.
// Usage: SetEnds, First, then Next until it returns false. Before the first SetEnds the
// walk is the single point (0, 0).
class TQZ_ParaLine {
public:
    // Inline, as the tick walks a segment at every step.
    void SetEnds(std::int32_t startX, std::int32_t startY, std::int32_t endX, std::int32_t endY) {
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

    void First(std::int32_t& cx, std::int32_t& cy) {
        err_ = MajorExtent() / 2;
        remaining_ = MajorExtent();
        cx = startX_;
        cy = startY_;
    }

    bool Next(std::int32_t& cx, std::int32_t& cy) {
        // The minor step belongs to the same new point and is decided first. Branch-free:
        // whether a point takes a minor step follows the slope, not a pattern a branch
        // predictor learns.
        err_ += MinorExtent();
        const bool minorStep = err_ >= MajorExtent();
        err_ -= minorStep ? MajorExtent() : 0;
        cx = StepCursor(cx, xForward_, xMajor_ || minorStep);
        cy = StepCursor(cy, yForward_, !xMajor_ || minorStep);

        // Counting the steps left, rather than comparing the cursor with the end, keeps an
        // end at the edge of the 32-bit range walkable.
        if (remaining_ == 0) {
            return false;
        }
        --remaining_;
        return true;
    }

    // Puts the walk at its point k (0 <= k <= major extent) as if First and k calls of
    // Next had been made, in constant time. The clipped walk starts here.
    void Seek(std::int64_t k, std::int32_t& cx, std::int32_t& cy);

    std::int32_t StartX() const { return startX_; }
    std::int32_t StartY() const { return startY_; }
    // The ends fit 32 bits, as SetEnds took them.
    std::int32_t EndX() const { return static_cast<std::int32_t>(startX_ + dX_); }
    std::int32_t EndY() const { return static_cast<std::int32_t>(startY_ + dY_); }
    bool XMajor() const { return xMajor_; }
    bool XForward() const { return xForward_; }
    bool YForward() const { return yForward_; }
    std::int64_t MajorExtent() const { return xMajor_ ? absDX_ : absDY_; }
    std::int64_t MinorExtent() const { return xMajor_ ? absDY_ : absDX_; }

private:
    // The cursor's coordinate v after one step, when `step`, toward the end. Past the end of
    // a walk at the edge of the 32-bit range this step cannot be represented; it wraps (the
    // cursor is not used there), and going through uint32_t keeps that wrap well defined.
    static std::int32_t StepCursor(std::int32_t v, bool forward, bool step) {
        const std::uint32_t delta = !step ? 0U : forward ? 1U : ~0U;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + delta);
    }

    bool xMajor_ = true;
    bool xForward_ = true;
    bool yForward_ = true;
    std::int32_t startX_ = 0;
    std::int32_t startY_ = 0;
    // Extents in 64 bits: the ends may lie anywhere in the signed 32-bit range.
    std::int64_t dX_ = 0;
    std::int64_t dY_ = 0;
    std::int64_t absDX_ = 0;
    std::int64_t absDY_ = 0;
    std::int64_t err_ = 0;
    std::int64_t remaining_ = 0; // calls of Next left that return true
};
