// SPDX-License-Identifier: MIT
#pragma once

#include "core/TQZ_ParaLine.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

// What the stepper tests compare against: the walk collected through First and Next, and
// the walk's closed form computed independently of the stepper.
namespace walk_oracle {

// The ends of the signed 32-bit range, where the walk must not overflow.
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct TPoint {
    std::int32_t X;
    std::int32_t Y;
    bool operator==(const TPoint&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const TPoint& p) {
        return os << '(' << p.X << ", " << p.Y << ')';
    }
};

struct TSegment {
    std::int32_t X0;
    std::int32_t Y0;
    std::int32_t X1;
    std::int32_t Y1;
    friend std::ostream& operator<<(std::ostream& os, const TSegment& s) {
        return os << TPoint{s.X0, s.Y0} << "->" << TPoint{s.X1, s.Y1};
    }
};

struct TWalk {
    std::vector<TPoint> Points;
    TPoint Past{}; // the cursor after the Next that returned false
};

// Every point of the segment's walk, from First up to the Next that returns false. A stepper
// that never stops is cut off one point beyond what any walk can yield.
inline TWalk FullWalk(TQZ_ParaLine& line, const TSegment& s) {
    line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
    TWalk walk;
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    line.First(cx, cy);
    walk.Points.push_back({cx, cy});
    const auto cap = static_cast<std::size_t>(line.MajorExtent()) + 2;
    while (line.Next(cx, cy) && walk.Points.size() < cap) {
        walk.Points.push_back({cx, cy});
    }
    walk.Past = {cx, cy};
    return walk;
}

inline std::int64_t Abs64(std::int64_t v) {
    return v < 0 ? -v : v;
}

inline std::int64_t MajorExtentOf(const TSegment& s) {
    const std::int64_t ax = Abs64(std::int64_t{s.X1} - s.X0);
    const std::int64_t ay = Abs64(std::int64_t{s.Y1} - s.Y0);
    return ax >= ay ? ax : ay;
}

// Point k: k steps along the major axis, floor((2·k·m + M) / (2·M)) along the minor one,
// both toward the end; equal extents walk x-major. 2·k·m reaches 2^65, hence 128 bits.
inline TPoint ClosedFormPoint(const TSegment& s, std::int64_t k) {
    __extension__ typedef __int128 TWide;
    const std::int64_t dx = std::int64_t{s.X1} - s.X0;
    const std::int64_t dy = std::int64_t{s.Y1} - s.Y0;
    const bool xMajor = Abs64(dy) <= Abs64(dx);
    const std::int64_t bigM = xMajor ? Abs64(dx) : Abs64(dy);
    const std::int64_t m = xMajor ? Abs64(dy) : Abs64(dx);
    std::int64_t minorSteps = 0;
    if (bigM > 0) {
        minorSteps = static_cast<std::int64_t>((TWide{2} * k * m + bigM) / (TWide{2} * bigM));
    }
    const std::int64_t xSteps = xMajor ? k : minorSteps;
    const std::int64_t ySteps = xMajor ? minorSteps : k;
    const std::int64_t x = s.X0 + (dx < 0 ? -xSteps : xSteps);
    const std::int64_t y = s.Y0 + (dy < 0 ? -ySteps : ySteps);
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

} // namespace walk_oracle
