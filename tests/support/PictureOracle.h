// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/WalkOracle.h"

#include <algorithm>
#include <cstdint>

// Which points of a segment's walk fall inside the 800 by 600 picture, found from the
// walk's closed form alone, for a segment of any length.
namespace picture_oracle {

inline constexpr std::int32_t Width = 800;
inline constexpr std::int32_t Height = 600;

inline bool Inside(walk_oracle::TPoint p) {
    return p.X >= 0 && p.X < Width && p.Y >= 0 && p.Y < Height;
}

// Calls visit(k) for the k of the walk's points inside the picture, in walk order. Only
// where the major coordinate lies within the picture on its axis can a point be inside;
// that is at most 800 values of k, and each is tried.
template <class Visit>
void ForEachInsideStep(const walk_oracle::TSegment& s, Visit&& visit) {
    const std::int64_t dx = std::int64_t{s.X1} - s.X0;
    const std::int64_t dy = std::int64_t{s.Y1} - s.Y0;
    const bool xMajor = walk_oracle::Abs64(dy) <= walk_oracle::Abs64(dx);
    const std::int64_t start = xMajor ? s.X0 : s.Y0;
    const bool forward = (xMajor ? dx : dy) >= 0;
    const std::int64_t last = (xMajor ? Width : Height) - 1;
    const std::int64_t kLo = std::max<std::int64_t>(forward ? -start : start - last, 0);
    const std::int64_t kHi =
        std::min(forward ? last - start : start, walk_oracle::MajorExtentOf(s));
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        const walk_oracle::TPoint p = walk_oracle::ClosedFormPoint(s, k);
        if (Inside(p)) {
            visit(k, p);
        }
    }
}

} // namespace picture_oracle
