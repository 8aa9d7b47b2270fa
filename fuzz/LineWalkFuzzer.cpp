// SPDX-License-Identifier: MIT
// Any four signed 32-bit ends, from the input's first sixteen bytes, walked as they are and
// folded twice: into a window around the picture, where segments cross its edges, and
// against the corners of the 32-bit range, where the step past the end cannot be held.
// Properties: a segment of up to 100000 steps walks M + 1 points from end to end in unit
// steps, each the closed form's point, the walk clipped to the picture is the full walk's
// inside points in order, and up to ShortWalkLimit steps the short walk's closed form point
// by point is the full walk. For every segment, however long, the inside span is the
// run of the closed form's points inside the picture, and the clipped walk yields exactly
// those points.
#include "core/ClippedWalk.h"
#include "core/TQZ_ParaLine.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/PictureOracle.h"
#include "tests/support/WalkOracle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using fuzz_check::Require;
using picture_oracle::ForEachInsideStep;
using picture_oracle::Inside;
using walk_oracle::ClosedFormPoint;
using walk_oracle::FullWalk;
using walk_oracle::MajorExtentOf;
using walk_oracle::TPoint;
using walk_oracle::TSegment;

constexpr TPixelRect kPicture{0, 0, picture_oracle::Width, picture_oracle::Height};
constexpr std::int64_t kFullWalkLimit = 100000;

template <class T>
std::string Told(const T& what) {
    std::ostringstream out;
    out << what;
    return out.str();
}

bool IsUnitStep(TPoint a, TPoint b) {
    const std::int64_t dx = std::int64_t{b.X} - a.X;
    const std::int64_t dy = std::int64_t{b.Y} - a.Y;
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx != 0 || dy != 0);
}

void CheckFullWalk(const TSegment& s, std::int64_t bigM) {
    TQZ_ParaLine line;
    const std::vector<TPoint> points = FullWalk(line, s).Points;
    const std::string where = Told(s);
    Require(points.size() == static_cast<std::size_t>(bigM) + 1, [&] {
        return where + ": " + std::to_string(points.size()) +
               " points, M = " + std::to_string(bigM);
    });
    Require(points.front() == TPoint{s.X0, s.Y0}, [&] { return where + ": does not start there"; });
    Require(points.back() == TPoint{s.X1, s.Y1}, [&] { return where + ": does not end there"; });
    for (std::size_t k = 0; k < points.size(); ++k) {
        Require(k == 0 || IsUnitStep(points[k - 1], points[k]),
                [&] { return where + ": no unit step to point " + std::to_string(k); });
        Require(points[k] == ClosedFormPoint(s, static_cast<std::int64_t>(k)), [&] {
            return where + ": point " + std::to_string(k) + " is " + Told(points[k]) +
                   ", closed form " + Told(ClosedFormPoint(s, static_cast<std::int64_t>(k)));
        });
    }

    if (bigM >= 1 && bigM <= ShortWalkLimit) {
        std::vector<TPoint> closedForm;
        line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
        ForEachShortWalkStep(line, [&](std::int64_t k, std::int64_t q) {
            const std::int64_t x = line.XMajor() ? k : q;
            const std::int64_t y = line.XMajor() ? q : k;
            closedForm.push_back({static_cast<std::int32_t>(s.X0 + (line.XForward() ? x : -x)),
                                  static_cast<std::int32_t>(s.Y0 + (line.YForward() ? y : -y))});
        });
        Require(closedForm == points, [&] { return where + ": the short walk differs"; });
    }

    std::vector<TPoint> expected;
    std::copy_if(points.begin(), points.end(), std::back_inserter(expected), Inside);
    std::vector<TPoint> clipped;
    line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
    WalkInside(line, kPicture, [&clipped](std::int32_t x, std::int32_t y) {
        clipped.push_back({x, y});
    });
    Require(clipped == expected, [&] {
        return where + ": clipped walk has " + std::to_string(clipped.size()) +
               " points, the full walk " + std::to_string(expected.size()) + " inside";
    });
}

void CheckSpan(const TSegment& s, std::int64_t bigM) {
    const std::string where = Told(s);
    std::vector<std::int64_t> inside;
    ForEachInsideStep(s, [&inside](std::int64_t k, TPoint) { inside.push_back(k); });
    for (std::size_t i = 1; i < inside.size(); ++i) {
        Require(inside[i] == inside[i - 1] + 1,
                [&] { return where + ": inside points are not one run"; });
    }

    TQZ_ParaLine line;
    line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
    const TWalkSpan span = InsideSpan(line, kPicture);
    Require(span.Empty == inside.empty(), [&] {
        return where + (span.Empty ? ": span empty, " : ": span not empty, ") +
               std::to_string(inside.size()) + " points inside";
    });
    if (!span.Empty) {
        Require(span.First == inside.front() && span.Last == inside.back(), [&] {
            return where + ": span " + std::to_string(span.First) + ".." +
                   std::to_string(span.Last) + ", inside " + std::to_string(inside.front()) + ".." +
                   std::to_string(inside.back());
        });
        Require(span.First == 0 || !Inside(ClosedFormPoint(s, span.First - 1)),
                [&] { return where + ": the point before the span is inside"; });
        Require(span.Last == bigM || !Inside(ClosedFormPoint(s, span.Last + 1)),
                [&] { return where + ": the point after the span is inside"; });
    }

    std::vector<TPoint> clipped;
    WalkInside(line, kPicture, [&clipped](std::int32_t x, std::int32_t y) {
        clipped.push_back({x, y});
    });
    Require(clipped.size() == inside.size(), [&] {
        return where + ": clipped walk has " + std::to_string(clipped.size()) + " points, " +
               std::to_string(inside.size()) + " inside";
    });
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        Require(clipped[i] == ClosedFormPoint(s, inside[i]), [&] {
            return where + ": clipped point " + std::to_string(i) + " is " + Told(clipped[i]) +
                   ", closed form " + Told(ClosedFormPoint(s, inside[i]));
        });
    }
}

void CheckSegment(const TSegment& s) {
    const std::int64_t bigM = MajorExtentOf(s);
    if (bigM <= kFullWalkLimit) {
        CheckFullWalk(s, bigM);
    }
    CheckSpan(s, bigM);
}

// Into [base, base + width): a window around one axis of the picture.
std::int32_t FoldInto(std::int32_t v, std::int32_t base, std::uint32_t width) {
    return static_cast<std::int32_t>(
        base + static_cast<std::int64_t>(static_cast<std::uint32_t>(v) % width));
}

// Within 4096 of the 32-bit limit on the side of v's sign.
std::int32_t FoldToLimit(std::int32_t v) {
    const auto offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) % 4096);
    return v < 0 ? std::numeric_limits<std::int32_t>::min() + offset
                 : std::numeric_limits<std::int32_t>::max() - offset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::int32_t, 4> ends{};
    std::memcpy(ends.data(), data, std::min(size, sizeof ends));
    const auto [x0, y0, x1, y1] = ends;
    CheckSegment({x0, y0, x1, y1});
    CheckSegment({FoldInto(x0, -1200, 3200), FoldInto(y0, -900, 2400), FoldInto(x1, -1200, 3200),
                  FoldInto(y1, -900, 2400)});
    CheckSegment({FoldToLimit(x0), FoldToLimit(y0), FoldToLimit(x1), FoldToLimit(y1)});
    return 0;
}
