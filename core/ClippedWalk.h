// SPDX-License-Identifier: MIT
#pragma once

#include "core/TQZ_ParaLine.h"

#include <cstdint>

// A rectangle of pixels: columns Left <= x < Right, rows Top <= y < Bottom.
struct TPixelRect {
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Right;
    std::int32_t Bottom;

    bool Contains(std::int32_t x, std::int32_t y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
};

// The points k = First .. Last of a walk that lie inside a rectangle; Empty when none does.
struct TWalkSpan {
    bool Empty;
    std::int64_t First;
    std::int64_t Last;
};

// The span of the walk of line's segment (after SetEnds) that lies inside rect. The points
// inside a rectangle form one unbroken run of the walk, found from the walk's closed form
// in time independent of the segment's length.
TWalkSpan InsideSpan(const TQZ_ParaLine& line, const TPixelRect& rect);

// Calls plot(x, y) for exactly those points of line's walk that lie inside rect, in walk
// order. Its cost grows with the points inside, not with the segment's length.
template <class Plot>
void WalkInside(TQZ_ParaLine& line, const TPixelRect& rect, Plot&& plot) {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    // The common case, a segment within the rectangle, needs no closed form: each point of a
    // walk lies between the two ends on both axes, so with both ends inside, all are.
    if (rect.Contains(line.StartX(), line.StartY()) && rect.Contains(line.EndX(), line.EndY())) {
        // Walked on a copy, whose fields the compiler may keep in registers: `plot` may write
        // memory that could, for all it knows, hold the caller's stepper.
        TQZ_ParaLine walk = line;
        walk.First(cx, cy);
        do {
            plot(cx, cy);
        } while (walk.Next(cx, cy));
        return;
    }
    const TWalkSpan span = InsideSpan(line, rect);
    if (span.Empty) {
        return;
    }
    line.Seek(span.First, cx, cy);
    plot(cx, cy);
    for (std::int64_t k = span.First; k < span.Last; ++k) {
        line.Next(cx, cy);
        plot(cx, cy);
    }
}

// The longest walk ForEachShortWalkStep takes.
inline constexpr std::int64_t ShortWalkLimit = 4096;

// Calls steps(k, q), in order, for every point k = 0 .. M of the walk with major extent
// M = bigM and minor extent m = minorExtent (1 <= M <= ShortWalkLimit, m <= M), q being the minor
// steps it has taken: floor((h + k·m) / M), h = floor(M / 2), from the closed form point by point,
// so that no point waits on the one before as the stepper's error term makes it. The quotient is
// that of h + k·m + 1/2, whose distance to an integer is at least 1/(2M), by a reciprocal of M in
// double: its two roundings err by less than (M + 1)·2^-52, far less while M·(M + 1) < 2^51.
template <class Steps>
void ForEachShortWalkStep(std::int64_t bigM, std::int64_t minorExtent, Steps&& steps) {
    const double inverse = 1.0 / static_cast<double>(bigM);
    const auto minor = static_cast<double>(minorExtent);
    const std::int64_t half = bigM / 2;
    const double twoMinor = 2 * minor;
    double numerator = static_cast<double>(half) + 0.5; // exact: integers and halves
    // Two points at a time, each from its own numerator: fewer instructions per point.
    std::int64_t k = 0;
    for (; k < bigM; k += 2) {
        steps(k, static_cast<std::int64_t>(numerator * inverse));
        steps(k + 1, static_cast<std::int64_t>((numerator + minor) * inverse));
        numerator += twoMinor;
    }
    if (k == bigM) {
        steps(k, minorExtent); // the end: floor((h + M·m) / M) = m, as h < M
    }
}

// The same for line's walk (after SetEnds, with 1 <= M <= ShortWalkLimit).
template <class Steps>
void ForEachShortWalkStep(const TQZ_ParaLine& line, Steps&& steps) {
    ForEachShortWalkStep(line.MajorExtent(), line.MinorExtent(), steps);
}
