// SPDX-License-Identifier: MIT
#include "app/PolylineSimplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Tries every segment and keeps the smallest distance, so the check rests on nothing the
// simplifier computes. The line must hold at least one point, because front() is read first; a
// line of one point gives the distance to that point.
double DistanceToPolyline(QPointF point, const std::vector<QPointF>& line) {
    double best = std::hypot(point.x() - line.front().x(), point.y() - line.front().y());
    for (std::size_t i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF d = line[i] - a;
        const double length = QPointF::dotProduct(d, d);
        // Clamping keeps the nearest spot on the segment: for (5, 0) against (0, 0) to (3, 0), 15
        // / 9 is cut to 1 and the distance is 2. A segment of no length takes its start, since
        // dividing would give 0 / 0.
        const double t =
            length > 0 ? std::clamp(QPointF::dotProduct(point - a, d) / length, 0.0, 1.0) : 0.0;
        const QPointF offset = point - (a + t * d);
        best = std::min(best, std::hypot(offset.x(), offset.y()));
    }
    return best;
}

// A decaying spiral, as a damped trace draws, sampled finely.
std::vector<QPointF> Spiral(int count) {
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double t = i * 0.002;
        const double r = 300 * std::exp(-t / 2);
        points.emplace_back(400 + r * std::cos(t), 300 + r * std::sin(1.5 * t));
    }
    return points;
}

TEST(PolylineSimplifier, EveryPointLiesWithinTheToleranceOfTheThinnedLine) {
    constexpr double Tolerance = 1.0 / 64;
    const std::vector<QPointF> points = Spiral(4000);
    TPolylineSimplifier simplifier(Tolerance);
    for (const QPointF point : points) {
        simplifier.Add(point);
    }
    simplifier.Settle();
    const std::vector<QPointF>& kept = simplifier.Kept();
    EXPECT_EQ(kept.front(), points.front());
    EXPECT_EQ(kept.back(), points.back());
    // Without this bound a simplifier that dropped nothing would pass the distance check below.
    EXPECT_LT(kept.size(), points.size() / 4);
    for (const QPointF point : points) {
        // The tiny relative slack absorbs rounding in the distance computed here.
        ASSERT_LE(DistanceToPolyline(point, kept), Tolerance * (1 + 1e-9));
    }
}

TEST(PolylineSimplifier, ATurnBackAndARestAreKept) {
    TPolylineSimplifier simplifier(0.1);
    // Out along a line and back over it: the far end must stay, though it lies on the line
    // through its neighbours.
    for (const double x : {0.0, 1.0, 2.0, 3.0, 2.0, 1.0, 1.0, 1.0}) {
        simplifier.Add({x, 0});
    }
    simplifier.Settle();
    EXPECT_EQ(simplifier.Kept(), (std::vector<QPointF>{{0, 0}, {3, 0}, {1, 0}}));
}

TEST(PolylineSimplifier, SettlingKeepsTheLatestPointForGood) {
    TPolylineSimplifier simplifier(0.1);
    simplifier.Add({0, 0});
    simplifier.Add({1, 0});
    // Without this call (1, 0) could be dropped later, as it lies straight between its neighbours.
    simplifier.Settle();
    simplifier.Add({2, 0});
    simplifier.Settle();
    EXPECT_EQ(simplifier.Kept(), (std::vector<QPointF>{{0, 0}, {1, 0}, {2, 0}}));
}

} // namespace
