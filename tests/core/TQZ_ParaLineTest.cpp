// SPDX-License-Identifier: MIT
#include "core/TQZ_ParaLine.h"

#include "tests/support/WalkOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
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
using walk_oracle::TWalk;

using walk_oracle::kMax;
using walk_oracle::kMin;

// Checks the line walker against hand-written walks, a closed form and its own full walk. FullWalk
// gathers a segment's points and the cursor left past the end; later tests restart or seek on the
// same walker and expect the matching part of that walk. Segments too long to walk whole are
// checked by head, tail and samples. A test reuses one TQZ_ParaLine for its segments, so state
// left over from the previous segment would show as a wrong point.
struct TExample {
    std::string Name;
    TSegment Segment;
    // Ties go to x: the flag is false only where the y extent is strictly the larger, so {0, 0, 3,
    // 3} and coincident ends are both x-major.
    bool XMajor;
    // Forward also covers an extent of zero: the vertical example has XForward true although x
    // does not move.
    bool XForward;
    bool YForward;
    std::vector<TPoint> Points;
    // The cursor after the Next that returned false. The rounding goes on past the end: {0, 0, 2,
    // 1} has y = 1.5 at x = 3, which rounds to 2, hence {3, 2}.
    TPoint Past;
};

TEST(TQZ_ParaLine, WalksTheWorkedExamples) {
    // The minor offset at step k is k * m / M, rounded to nearest with halves going away from the
    // start, M and m being the major and minor extents. For {0, 0, 4, 1} that is 0.25, 0.5, 0.75
    // and 1 after the start, so y reads 0, 1, 1, 1.
    const std::vector<TExample> examples = {
        {"coincident ends", {5, 5, 5, 5}, true, true, true, {{5, 5}}, {6, 6}},
        {"horizontal", {0, 0, 3, 0}, true, true, true, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {4, 0}},
        {"vertical",
         {5, 5, 5, 9},
         false,
         true,
         true,
         {{5, 5}, {5, 6}, {5, 7}, {5, 8}, {5, 9}},
         {5, 10}},
        {"equal extents walk x-major",
         {0, 0, 3, 3},
         true,
         true,
         true,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
         {4, 4}},
        {"half rounds away from the start",
         {0, 0, 2, 1},
         true,
         true,
         true,
         {{0, 0}, {1, 1}, {2, 1}},
         {3, 2}},
        {"reverse rounds the other way",
         {2, 1, 0, 0},
         true,
         false,
         false,
         {{2, 1}, {1, 0}, {0, 0}},
         {-1, -1}},
        {"row moves at the exact half",
         {0, 0, 4, 1},
         true,
         true,
         true,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}},
         {5, 1}},
        {"two halves",
         {0, 0, 4, 2},
         true,
         true,
         true,
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}},
         {5, 3}},
        {"y-major",
         {0, 0, 1, 4},
         false,
         true,
         true,
         {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}},
         {1, 5}},
        {"column falling",
         {0, 0, -4, 1},
         true,
         false,
         true,
         {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 1}},
         {-5, 1}},
        {"row falling, y-major",
         {0, 0, 1, -4},
         false,
         true,
         false,
         {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {1, -4}},
         {1, -5}},
        {"far off, both falling",
         {-1000000000, 2000000000, -1000000003, 1999999997},
         true,
         false,
         false,
         {{-1000000000, 2000000000},
          {-1000000001, 1999999999},
          {-1000000002, 1999999998},
          {-1000000003, 1999999997}},
         {-1000000004, 1999999996}},
    };
    TQZ_ParaLine line;
    for (const TExample& e : examples) {
        SCOPED_TRACE(e.Name);
        // The walk comes before the flag checks because it is what gives the walker this segment;
        // read earlier, the flags would belong to the previous example.
        const TWalk walk = FullWalk(line, e.Segment);
        EXPECT_EQ(line.XMajor(), e.XMajor);
        EXPECT_EQ(line.XForward(), e.XForward);
        EXPECT_EQ(line.YForward(), e.YForward);
        EXPECT_EQ(walk.Points, e.Points);
        EXPECT_EQ(walk.Past, e.Past);
    }
}

// Segments of every slope and direction, near the origin and far off it.
std::vector<TSegment> RandomSegments(std::uint64_t seed, int count) {
    std::mt19937_64 rng(seed);
    // The bound leaves room for the spans: 2000000000 + 3000 is still below 2147483647, so adding
    // a span to a start cannot overflow.
    std::uniform_int_distribution<std::int32_t> offset(-2000000000, 2000000000);
    const std::vector<std::int32_t> spans = {2, 9, 60, 3000};
    std::vector<TSegment> segments;
    for (int i = 0; i < count; ++i) {
        // The span goes by i modulo 4 and the place by i modulo 2, so spans 2 and 60 start near
        // the origin and spans 9 and 3000 start far off it.
        const std::int32_t span = spans[static_cast<std::size_t>(i) % spans.size()];
        std::uniform_int_distribution<std::int32_t> d(-span, span);
        const std::int32_t x0 = (i % 2 == 0) ? d(rng) : offset(rng);
        const std::int32_t y0 = (i % 2 == 0) ? d(rng) : offset(rng);
        // Braces evaluate their elements from left to right, so x takes its draw before y and a
        // seed keeps giving the same segments.
        segments.push_back({x0, y0, x0 + d(rng), y0 + d(rng)});
    }
    return segments;
}

TEST(TQZ_ParaLine, WalkFollowsTheClosedFormInUnitSteps) {
    TQZ_ParaLine line;
    for (const TSegment& s : RandomSegments(0x5eed0001, 4000)) {
        SCOPED_TRACE(testing::Message() << s);
        const TWalk walk = FullWalk(line, s);
        const std::int64_t bigM = MajorExtentOf(s);
        // Both ends count as points, hence M + 1; coincident ends give one. This is an assertion
        // because front() and back() below need a point to be there.
        ASSERT_EQ(static_cast<std::int64_t>(walk.Points.size()), bigM + 1);
        EXPECT_EQ(walk.Points.front(), (TPoint{s.X0, s.Y0}));
        EXPECT_EQ(walk.Points.back(), (TPoint{s.X1, s.Y1}));
        for (std::size_t k = 0; k < walk.Points.size(); ++k) {
            ASSERT_EQ(walk.Points[k], ClosedFormPoint(s, static_cast<std::int64_t>(k)))
                << "point " << k;
            if (k > 0) {
                const TPoint a = walk.Points[k - 1];
                const TPoint b = walk.Points[k];
                // At most one unit on either axis, diagonals included; together with the check
                // that neighbours differ, this rules out both gaps and repeated points.
                ASSERT_LE(std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)), 1);
                ASSERT_NE(a, b);
            }
        }
        // Past the end: one major step beyond the end, the minor one at most one beyond.
        const TPoint end{s.X1, s.Y1};
        const std::int32_t majorBeyond =
            line.XMajor() ? std::abs(walk.Past.X - end.X) : std::abs(walk.Past.Y - end.Y);
        // The minor coordinate may stay or move: {0, 0, 4, 1} ends its overshoot at y = 1, none
        // beyond, while {0, 0, 4, 2} goes from 2 to 3.
        const std::int32_t minorBeyond =
            line.XMajor() ? std::abs(walk.Past.Y - end.Y) : std::abs(walk.Past.X - end.X);
        EXPECT_EQ(majorBeyond, 1);
        EXPECT_LE(minorBeyond, 1);
        // Without exact halves (odd M) the reverse walk is the same points backwards.
        if (bigM % 2 == 1) {
            // A half needs 2 * k * m to be an odd multiple of M while M is even, so an odd M has
            // no ties to break. With M = 2, {0, 0, 2, 1} passes (1, 1) but its reverse passes (1,
            // 0).
            std::vector<TPoint> reversed = FullWalk(line, {s.X1, s.Y1, s.X0, s.Y0}).Points;
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(reversed, walk.Points);
        }
    }
}

TEST(TQZ_ParaLine, FirstRestartsTheWalk) {
    TQZ_ParaLine line;
    for (const TSegment& s : RandomSegments(0x5eed0002, 200)) {
        SCOPED_TRACE(testing::Message() << s);
        // This also leaves the walker set to s; the First calls below rely on it, since the ends
        // are not given again.
        const TWalk expected = FullWalk(line, s);
        const std::int64_t bigM = MajorExtentOf(s);
        // Stop part way, at the last point, and past the end; then walk again from First.
        for (const std::int64_t stop : {std::int64_t{0}, bigM / 3, bigM, bigM + 1}) {
            std::int32_t cx = 0;
            std::int32_t cy = 0;
            line.First(cx, cy);
            // From First, M calls reach the last point and call M + 1 goes past the end. The
            // result is ignored because that last call is expected to return false.
            for (std::int64_t j = 0; j < stop; ++j) {
                line.Next(cx, cy);
            }
            TWalk again;
            line.First(cx, cy);
            again.Points.push_back({cx, cy});
            // The size test stops a walk that fails to end. It lets one point too many in, so such
            // a walk compares unequal instead of looping for ever.
            while (line.Next(cx, cy) && again.Points.size() <= expected.Points.size()) {
                again.Points.push_back({cx, cy});
            }
            EXPECT_EQ(again.Points, expected.Points) << "stopped after " << stop;
            EXPECT_EQ((TPoint{cx, cy}), expected.Past) << "stopped after " << stop;
        }
    }
}

// The rest of the walk after point k, as Next yields it, with the cursor past the end.
TWalk WalkOnFrom(TQZ_ParaLine& line, TPoint at, std::size_t limit) {
    // The point is taken by value, so the caller's cursor stays put while the walker itself moves
    // on to the end.
    TWalk rest;
    rest.Points.push_back(at);
    while (line.Next(at.X, at.Y) && rest.Points.size() <= limit) {
        rest.Points.push_back(at);
    }
    // The Next that returns false has still moved the cursor, so it now holds the point past the
    // end.
    rest.Past = at;
    return rest;
}

TEST(TQZ_ParaLine, SeekEqualsFirstAndNextCalls) {
    TQZ_ParaLine line;
    std::mt19937_64 rng(0x5eed0003);
    for (const TSegment& s : RandomSegments(0x5eed0004, 600)) {
        SCOPED_TRACE(testing::Message() << s);
        const TWalk full = FullWalk(line, s);
        const std::int64_t bigM = MajorExtentOf(s);
        std::uniform_int_distribution<std::int64_t> anyK(0, bigM);
        // The list covers both ends, the middle and a random point. The min keeps k within range
        // when the ends coincide and M is 0.
        for (const std::int64_t k :
             {std::int64_t{0}, std::min<std::int64_t>(1, bigM), bigM / 2, bigM, anyK(rng)}) {
            TPoint at{};
            // The walker has just been run past its end, and no First comes between: Seek alone
            // must put it back into a walking state.
            line.Seek(k, at.X, at.Y);
            const auto uk = static_cast<std::size_t>(k);
            // Seek leaves the error and the count of steps as the walk would have them.
            const TWalk rest = WalkOnFrom(line, at, full.Points.size());
            const std::vector<TPoint> expected(
                full.Points.begin() + static_cast<std::ptrdiff_t>(uk), full.Points.end());
            EXPECT_EQ(rest.Points, expected) << "k = " << k;
            EXPECT_EQ(rest.Past, full.Past) << "k = " << k;
        }
    }
}

// Walks whose ends lie at the limits of the 32-bit range, in every direction. The long ones
// are checked at their head, their tail and sampled points in between.
TEST(TQZ_ParaLine, EndsAtTheLimitsOfTheRange) {
    // The longest extents here are 4294967295 steps, twice what a signed 32-bit integer holds, so
    // extents and step numbers are 64-bit.
    const std::vector<TSegment> segments = {
        {kMin, kMin, kMax, kMax},
        {kMax, kMax, kMin, kMin},
        {kMin, kMax, kMax, kMin},
        {kMax, kMin, kMin, kMax},
        {kMin, 0, kMax, 1},
        {kMax, 7, kMin, -3},
        {0, kMin, 1, kMax},
        {-5, kMax, 12, kMin},
        {kMin, kMin, kMax, 0},
        {kMax, kMin, 0, kMax},
        {kMax, kMax, kMax, kMax},
        {kMin, kMin, kMin, kMin},
        {kMax, kMin, kMax, kMin},
        {kMin, kMax, kMin, kMax},
        {kMax - 5, kMax - 2, kMax, kMax},
        {kMin + 5, kMin + 3, kMin, kMin},
        {kMax - 2, kMin + 1, kMax, kMin},
        {kMin + 1, kMax - 6, kMin, kMax},
        {kMin + 4, kMin, kMin, kMin + 4},
    };
    constexpr std::int64_t kEnds = 1000;
    TQZ_ParaLine line;
    std::mt19937_64 rng(0x5eed0005);
    for (const TSegment& s : segments) {
        SCOPED_TRACE(testing::Message() << s);
        line.SetEnds(s.X0, s.Y0, s.X1, s.Y1);
        const std::int64_t bigM = MajorExtentOf(s);
        ASSERT_EQ(line.MajorExtent(), bigM);

        TPoint at{};
        line.First(at.X, at.Y);
        for (std::int64_t k = 0; k <= std::min(bigM, kEnds); ++k) {
            ASSERT_EQ(at, ClosedFormPoint(s, k)) << "head point " << k;
            // Next may return false at the last point of a short walk, which the head loop can
            // reach; the tail loop checks the exact step at which it does.
            ASSERT_TRUE(line.Next(at.X, at.Y) || k == bigM) << "head point " << k;
        }

        const std::int64_t tail = std::max<std::int64_t>(0, bigM - kEnds);
        // For walks of up to 1000 steps the tail is 0, so the whole walk is checked a second time,
        // now started by Seek.
        line.Seek(tail, at.X, at.Y);
        for (std::int64_t k = tail; k <= bigM; ++k) {
            ASSERT_EQ(at, ClosedFormPoint(s, k)) << "tail point " << k;
            ASSERT_EQ(line.Next(at.X, at.Y), k < bigM) << "tail point " << k;
        }
        EXPECT_FALSE(line.Next(at.X, at.Y)) << "a walk stays ended";

        std::uniform_int_distribution<std::int64_t> anyK(0, bigM);
        for (int i = 0; i < 200; ++i) {
            // Draws come in no order, so Seek has to jump back as well as forward, the first time
            // from a walk that has ended.
            const std::int64_t k = anyK(rng);
            line.Seek(k, at.X, at.Y);
            ASSERT_EQ(at, ClosedFormPoint(s, k)) << "seek " << k;
        }
    }
}

// The step past the end cannot be represented at the range limit; it wraps round.
TEST(TQZ_ParaLine, StepPastTheEndWrapsAtTheRangeLimit) {
    // One beyond kMax is kMin, and one before kMin is kMax. Coincident ends count as forward, so
    // the walk at kMin steps to kMin + 1 and does not wrap.
    const std::vector<std::pair<TSegment, TPoint>> cases = {
        {{kMax, kMax, kMax, kMax}, {kMin, kMin}}, {{kMin, kMin, kMin, kMin}, {kMin + 1, kMin + 1}},
        {{kMax - 2, 0, kMax, 0}, {kMin, 0}},      {{kMin + 2, 0, kMin, 0}, {kMax, 0}},
        {{0, kMin + 1, 0, kMin}, {0, kMax}},      {{kMax - 1, kMax - 1, kMax, kMax}, {kMin, kMin}},
    };
    TQZ_ParaLine line;
    for (const auto& [segment, past] : cases) {
        SCOPED_TRACE(testing::Message() << segment);
        const TWalk walk = FullWalk(line, segment);
        EXPECT_EQ(walk.Points.back(), (TPoint{segment.X1, segment.Y1}));
        EXPECT_EQ(walk.Past, past);
    }
}

} // namespace
