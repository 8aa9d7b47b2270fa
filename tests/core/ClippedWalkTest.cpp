// SPDX-License-Identifier: MIT
#include "core/ClippedWalk.h"

#include "tests/support/WalkOracle.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using walk_oracle::ClosedFormPoint;
using walk_oracle::FullWalk;
using walk_oracle::MajorExtentOf;
using walk_oracle::TPoint;
using walk_oracle::TSegment;

using walk_oracle::kMax;
using walk_oracle::kMin;
// A segment's walk clipped to a rectangle is compared with two references: the full walk with the
// outside points filtered away, and, for segments too long to walk, a closed form that gives any
// point from its index. Filtered and Clipped produce the two point lists, and ExpectSameAsFiltered
// compares them along with the index span. Hand-written edge cases, random segments and extreme
// coordinates pass through these helpers or the closed form. The last test checks the short walk's
// steps against the full walk in the same way.
constexpr TPixelRect kPicture{0, 0, 800, 600};

// Right and Bottom are exclusive: in the 800 by 600 picture (799, 599) is inside, while (800, 599)
// is not.
bool Inside(TPoint p, const TPixelRect& r) {
    return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}

// Returns the points in the order they are visited, so comparing two results also checks the
// direction of the walk.
std::vector<TPoint> Clipped(const TSegment& s, const TPixelRect& r) {
    TQZ_ParaLine line;
    line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
    std::vector<TPoint> points;
    WalkInside(line, r, [&points](std::int32_t x, std::int32_t y) { points.push_back({x, y}); });
    return points;
}

// The full walk filtered to the rectangle, and the span its inside points occupy.
struct TFiltered {
    std::vector<TPoint> Points;
    // Starts empty. First and Last are indexes into the full walk, counted from 0 at the segment's
    // start, and both are inclusive.
    TWalkSpan Span{true, 0, 0};
};

// Visits every point of the segment, so it suits only segments of moderate length.
TFiltered Filtered(const TSegment& s, const TPixelRect& r) {
    TQZ_ParaLine line;
    const std::vector<TPoint> all = FullWalk(line, s).Points;
    TFiltered f;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (!Inside(all[k], r)) {
            continue;
        }
        if (f.Span.Empty) {
            // Runs for the first inside point alone, while Last moves on with each one. Two
            // indexes are enough because neither coordinate of a walk turns back, so the inside
            // points form one unbroken run.
            f.Span = {false, static_cast<std::int64_t>(k), 0};
        }
        f.Span.Last = static_cast<std::int64_t>(k);
        f.Points.push_back(all[k]);
    }
    return f;
}

void ExpectSameAsFiltered(const TSegment& s, const TPixelRect& r) {
    const TFiltered expected = Filtered(s, r);
    TQZ_ParaLine line;
    line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
    const TWalkSpan span = InsideSpan(line, r);
    // Fatal on a mismatch; First and Last are compared only when both spans hold points.
    ASSERT_EQ(span.Empty, expected.Span.Empty);
    if (!span.Empty) {
        EXPECT_EQ(span.First, expected.Span.First);
        EXPECT_EQ(span.Last, expected.Span.Last);
    }
    EXPECT_EQ(Clipped(s, r), expected.Points);
}

struct TEdgeCase {
    std::string Name;
    TSegment Segment;
    std::size_t Count;
    // First and Last are left unset when Count is 0.
    std::optional<TPoint> First;
    std::optional<TPoint> Last;
};

TEST(ClippedWalk, EdgesAndCornersOfThePicture) {
    // Exact halves round away from the starting end, so a segment and its reverse can differ. From
    // (0, 590) to (100, 600), step 95 has moved 9.5 rows, which rounds to 10 and lands on row 600,
    // so the 95 points for x = 0 to 94 are inside. In reverse, step 5 has moved 0.5 rows, rounds
    // to 1 and is already on row 599 at x = 95, which gives 96 points.
    const std::vector<TEdgeCase> cases = {
        {"both ends inside", {10, 20, 30, 25}, 21, TPoint{10, 20}, TPoint{30, 25}},
        {"ends on the corner at the origin", {-3, -3, 0, 0}, 1, TPoint{0, 0}, TPoint{0, 0}},
        {"starts on the corner at the origin", {0, 0, -3, -3}, 1, TPoint{0, 0}, TPoint{0, 0}},
        {"starts on the far corner", {799, 599, 1000, 1000}, 1, TPoint{799, 599}, TPoint{799, 599}},
        {"ends on the far corner", {803, 603, 799, 599}, 1, TPoint{799, 599}, TPoint{799, 599}},
        {"diagonal past the far corner", {802, 598, 798, 602}, 0, {}, {}},
        {"diagonal through the far corner pixel",
         {800, 598, 796, 602},
         1,
         TPoint{799, 599},
         TPoint{799, 599}},
        {"along the top row", {-10, 0, 900, 0}, 800, TPoint{0, 0}, TPoint{799, 0}},
        {"just above the top row", {-10, -1, 900, -1}, 0, {}, {}},
        {"just below the bottom row", {900, 600, -10, 600}, 0, {}, {}},
        {"along the right column", {799, -10, 799, 700}, 600, TPoint{799, 0}, TPoint{799, 599}},
        {"just right of the right column", {800, -10, 800, 700}, 0, {}, {}},
        {"up the left column", {0, 700, 0, -10}, 600, TPoint{0, 599}, TPoint{0, 0}},
        {"one point inside", {5, 5, 5, 5}, 1, TPoint{5, 5}, TPoint{5, 5}},
        {"one point outside", {800, 0, 800, 0}, 0, {}, {}},
        // The minor coordinate leaves the picture only on the last few points.
        {"ends one row below", {0, 590, 100, 600}, 95, TPoint{0, 590}, TPoint{94, 599}},
        {"starts one row below", {100, 600, 0, 590}, 96, TPoint{95, 599}, TPoint{0, 590}},
        {"ends one column right", {790, 0, 800, 100}, 95, TPoint{790, 0}, TPoint{799, 94}},
        // Exact halves: the segment meets the corner, its reverse also the pixel beside it.
        {"through the origin corner at a half",
         {-100, 50, 100, -50},
         1,
         TPoint{0, 0},
         TPoint{0, 0}},
        {"reverse through the origin corner", {100, -50, -100, 50}, 2, TPoint{1, 0}, TPoint{0, 0}},
    };
    for (const TEdgeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TPoint> points = Clipped(c.Segment, kPicture);
        ASSERT_EQ(points.size(), c.Count);
        if (c.Count > 0) {
            EXPECT_EQ(points.front(), *c.First);
            EXPECT_EQ(points.back(), *c.Last);
        }
        // Repeats the case against the filtered walk, which also covers the points between the two
        // ends and the span's indexes.
        ExpectSameAsFiltered(c.Segment, kPicture);
    }
}

TEST(ClippedWalk, EmptyRectangleHoldsNothing) {
    // Two rectangles have zero width or height, and two have their edges the wrong way round. All
    // must count as empty rather than yield a negative size.
    const std::vector<TPixelRect> rects = {
        {100, 0, 100, 600}, {0, 300, 800, 300}, {10, 10, 5, 20}, {10, 20, 20, 10}};
    TQZ_ParaLine line;
    line.SetEnds(-1000, -1000, 1000, 1000);
    for (const TPixelRect& r : rects) {
        EXPECT_TRUE(InsideSpan(line, r).Empty);
        EXPECT_TRUE(Clipped({-1000, -1000, 1000, 1000}, r).empty());
    }
}

// A point drawn from one of a few regions around a rectangle; Edge keeps each coordinate
// within two of a boundary, where off-by-one faults show.
enum class TRegion { Inside, Edge, Near, Far };

std::int32_t NearBoundary(std::mt19937_64& rng, std::int32_t lo, std::int32_t hi) {
    // With an inclusive low edge and an exclusive high one, offsets -2 to 1 give two coordinates
    // outside and two inside at either edge: for 0 and 800 these are -2 to 1 and 798 to 801.
    std::uniform_int_distribution<std::int32_t> d(-2, 1);
    std::bernoulli_distribution low(0.5);
    return (low(rng) ? lo : hi) + d(rng);
}

TPoint RandomPoint(std::mt19937_64& rng, TRegion region, const TPixelRect& r) {
    if (region == TRegion::Edge) {
        return {NearBoundary(rng, r.Left, r.Right), NearBoundary(rng, r.Top, r.Bottom)};
    }
    // The margin widens the rectangle on all sides, so a Near or Far point may still fall inside
    // it. The distribution includes both its ends, hence the -1 on the exclusive edges.
    const std::int32_t margin = region == TRegion::Inside ? 0 : region == TRegion::Near ? 40 : 3000;
    std::uniform_int_distribution<std::int32_t> x(r.Left - margin, r.Right - 1 + margin);
    std::uniform_int_distribution<std::int32_t> y(r.Top - margin, r.Bottom - 1 + margin);
    // A braced list is evaluated from left to right, so x is always drawn before y and the
    // sequence of points is repeatable.
    return {x(rng), y(rng)};
}

TEST(ClippedWalk, MatchesTheFullWalkFilteredToTheRectangle) {
    // Besides the picture, one rectangle reaches into negative coordinates and one is a single
    // pixel.
    const std::vector<TPixelRect> rects = {kPicture, {-20, -30, 5, 7}, {3, 3, 4, 4}};
    const std::vector<std::pair<TRegion, TRegion>> pairs = {
        {TRegion::Inside, TRegion::Inside}, {TRegion::Inside, TRegion::Near},
        {TRegion::Far, TRegion::Inside},    {TRegion::Near, TRegion::Near},
        {TRegion::Near, TRegion::Far},      {TRegion::Far, TRegion::Far},
        {TRegion::Edge, TRegion::Edge},     {TRegion::Inside, TRegion::Edge},
        {TRegion::Edge, TRegion::Far},
    };
    // A fixed seed, so that a failing segment comes up again on the next run.
    std::mt19937_64 rng(0x5eed0101);
    for (const TPixelRect& r : rects) {
        for (const auto& [from, to] : pairs) {
            // Three rectangles, nine pairs of regions and 400 rounds make 10,800 segments.
            for (int i = 0; i < 400; ++i) {
                const TPoint a = RandomPoint(rng, from, r);
                const TPoint b = RandomPoint(rng, to, r);
                const TSegment s{a.X, a.Y, b.X, b.Y};
                SCOPED_TRACE(testing::Message() << s << " in [" << r.Left << ", " << r.Right
                                                << ") x [" << r.Top << ", " << r.Bottom << ")");
                ExpectSameAsFiltered(s, r);
            }
        }
    }
}

struct TLongCase {
    TSegment Segment;
    std::size_t Count;
    // May be unset even when Count is not 0; the ends are then checked through the closed form
    // alone.
    std::optional<TPoint> First;
    std::optional<TPoint> Last;
};

// Segments far too long to walk whole: the inside part must be the closed form's points at
// k = First .. Last, all inside, with the points just before and after it outside.
TEST(ClippedWalk, LongSegmentsFollowTheClosedForm) {
    constexpr std::int32_t k29 = 1 << 29;
    constexpr std::int32_t k30 = 1 << 30;
    // The cases reach the ends of the 32-bit range, where a difference of two coordinates no
    // longer fits in 32 bits. From (kMin, kMax) to (kMax, kMin) the sum x + y stays at -1, so the
    // line passes just beside the origin and no point is inside. From (400, kMin) to (401, kMax)
    // the column changes half way, just before row 0, so all 600 inside points have x = 401.
    const std::vector<TLongCase> cases = {
        {{kMin, kMin, kMax, kMax}, 600, TPoint{0, 0}, TPoint{599, 599}},
        {{kMax, kMax, kMin, kMin}, 600, TPoint{599, 599}, TPoint{0, 0}},
        {{kMin, kMax, kMax, kMin}, 0, {}, {}},
        {{400, kMin, 401, kMax}, 600, TPoint{401, 0}, TPoint{401, 599}},
        {{401, kMax, 400, kMin}, 600, TPoint{401, 599}, TPoint{401, 0}},
        {{kMax, 123, kMin, 456}, 800, {}, {}},
        {{400 - k30, 300 - k29 - 777, 400 + k30, 300 + k29 + 777}, 800, {}, {}},
        {{250 - k29 - 99, 300 + k30, 250 + k29 + 99, 300 - k30}, 600, {}, {}},
        {{kMin, -1, kMax, -1}, 0, {}, {}},
    };
    for (const TLongCase& c : cases) {
        const TSegment& s = c.Segment;
        SCOPED_TRACE(testing::Message() << s);
        const std::vector<TPoint> points = Clipped(s, kPicture);
        ASSERT_EQ(points.size(), c.Count);
        if (c.First) {
            EXPECT_EQ(points.front(), *c.First);
            EXPECT_EQ(points.back(), *c.Last);
        }
        TQZ_ParaLine line;
        line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
        const TWalkSpan span = InsideSpan(line, kPicture);
        ASSERT_EQ(span.Empty, c.Count == 0);
        if (span.Empty) {
            continue;
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The i-th inside point is step First + i of the whole walk, so a wrong First shifts
            // every comparison.
            const std::int64_t k = span.First + static_cast<std::int64_t>(i);
            ASSERT_EQ(points[i], ClosedFormPoint(s, k)) << "point " << k;
            ASSERT_TRUE(Inside(points[i], kPicture)) << "point " << k;
        }
        // At First = 0 the walk begins inside and there is no earlier point to test.
        if (span.First > 0) {
            EXPECT_FALSE(Inside(ClosedFormPoint(s, span.First - 1), kPicture));
        }
        // Steps run from 0 to the major extent inclusive, so a span that ends there has no point
        // after it.
        if (span.Last < MajorExtentOf(s)) {
            EXPECT_FALSE(Inside(ClosedFormPoint(s, span.Last + 1), kPicture));
        }
    }
}

// The short walk's closed form, point by point, is the stepper's walk, up to the longest it
// takes and with every slope there.
TEST(ShortWalk, IsTheSteppersWalk) {
    std::vector<TSegment> segments = {{0, 0, 1, 0},    {0, 0, 1, 1},   {5, 5, 3, 4},
                                      {5, 5, 4, 3},    {0, 0, -7, 3},  {10, 10, 50, 20},
                                      {2, 9, -1, -40}, {0, 0, 22, 21}, {-3, 4, 100, -200}};
    constexpr auto limit = static_cast<std::int32_t>(ShortWalkLimit);
    // Minor extents from flat to fully diagonal, with neighbours around 2048 and just below the
    // limit.
    for (const std::int32_t m : {0, 1, 2047, 2048, 2049, limit - 1, limit}) {
        segments.push_back({0, 0, limit, m});
        // The mirrored segment makes y the major axis and runs backwards, so both axes and both
        // directions are tried at the full length.
        segments.push_back({0, 0, -m, -limit});
    }
    for (const TSegment& s : segments) {
        SCOPED_TRACE(testing::Message() << s);
        TQZ_ParaLine line;
        const std::vector<TPoint> expected = FullWalk(line, s).Points;
        // The line was handed to FullWalk above, so its ends are set again before the closed form
        // reads it.
        line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
        std::vector<TPoint> points;
        // Here k counts steps along the major axis and q those along the minor one, both as
        // distances from the start; the axis and direction flags turn them back into a point. For
        // (5, 5) to (3, 4), x is major and both axes run backwards, so k = 2 and q = 1 give (5 -
        // 2, 5 - 1) = (3, 4).
        ForEachShortWalkStep(line, [&](std::int64_t k, std::int64_t q) {
            const std::int64_t x = line.XMajor() ? k : q;
            const std::int64_t y = line.XMajor() ? q : k;
            points.push_back({static_cast<std::int32_t>(s.X0 + (line.XForward() ? x : -x)),
                              static_cast<std::int32_t>(s.Y0 + (line.YForward() ? y : -y))});
        });
        EXPECT_EQ(points, expected);
    }
}

} // namespace
