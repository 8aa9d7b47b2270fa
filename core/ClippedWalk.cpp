// SPDX-License-Identifier: MIT
#include "core/ClippedWalk.h"

#include <algorithm>

namespace {

// An inclusive range of step counts; empty when Lo > Hi.
struct TStepRange {
    std::int64_t Lo;
    std::int64_t Hi;
};

// The step counts s for which start moved s steps toward the end lies in [lo, hi).
// All in 64 bits: the bounds are within 2^33 of each other.
TStepRange StepsInto(std::int32_t start, bool forward, std::int32_t lo, std::int32_t hi) {
    const std::int64_t last = std::int64_t{hi} - 1;
    if (forward) {
        return {lo - std::int64_t{start}, last - start};
    }
    return {start - last, std::int64_t{start} - lo};
}

// The smallest k at which the walk has taken t minor steps, for 1 <= t <= m (so m > 0):
// floor((M/2 + k·m) / M) >= t  <=>  k·m >= t·M - M/2, and t·M - M/2 > 0.
// t·M <= (2^32 - 1)^2, so the unsigned arithmetic below never wraps.
std::int64_t FirstStepWithMinorSteps(std::int64_t t, std::int64_t majorExtent,
                                     std::int64_t minorExtent) {
    const auto bigM = static_cast<std::uint64_t>(majorExtent);
    const auto m = static_cast<std::uint64_t>(minorExtent);
    const std::uint64_t need = static_cast<std::uint64_t>(t) * bigM - bigM / 2;
    return static_cast<std::int64_t>((need + m - 1) / m);
}

} // namespace

TWalkSpan InsideSpan(const TQZ_ParaLine& line, const TPixelRect& rect) {
    constexpr TWalkSpan NoPoints{true, 0, 0};
    if (rect.Left >= rect.Right || rect.Top >= rect.Bottom) {
        return NoPoints;
    }
    const bool xMajor = line.XMajor();
    const std::int64_t majorExtent = line.MajorExtent();
    const std::int64_t minorExtent = line.MinorExtent();

    // Point k is k steps along the major axis and q(k) = floor((M/2 + k·m) / M) steps along
    // the minor one. Both are monotone in k, so each axis admits one interval of k, and the
    // inside points are their intersection.
    const TStepRange xSteps = StepsInto(line.StartX(), line.XForward(), rect.Left, rect.Right);
    const TStepRange ySteps = StepsInto(line.StartY(), line.YForward(), rect.Top, rect.Bottom);
    const TStepRange& majorSteps = xMajor ? xSteps : ySteps;
    const TStepRange& minorSteps = xMajor ? ySteps : xSteps;

    std::int64_t first = std::max<std::int64_t>(majorSteps.Lo, 0);
    std::int64_t last = std::min(majorSteps.Hi, majorExtent);

    const std::int64_t qLo = std::max<std::int64_t>(minorSteps.Lo, 0);
    const std::int64_t qHi = std::min(minorSteps.Hi, minorExtent);
    if (qLo > qHi) {
        return NoPoints;
    }
    // With m = 0, q is 0 throughout and qLo = qHi = 0 here: no further limit on k.
    if (qLo > 0) {
        first = std::max(first, FirstStepWithMinorSteps(qLo, majorExtent, minorExtent));
    }
    if (qHi < minorExtent) {
        last = std::min(last, FirstStepWithMinorSteps(qHi + 1, majorExtent, minorExtent) - 1);
    }
    if (first > last) {
        return NoPoints;
    }
    return {false, first, last};
}
