// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>

#include <cstddef>
#include <vector>

// Thins a polyline as its points arrive: a point is dropped when it, and every point dropped
// since the last kept one, lies within `tolerance` of the segment from that kept point to
// the next point. Every dropped point thus lies within the tolerance of the thinned line.
// The work per point is bounded: after MaxDropped points in a row the latest is kept.
class TPolylineSimplifier {
public:
    static constexpr std::size_t MaxDropped = 64;

    explicit TPolylineSimplifier(double tolerance);

    void Add(QPointF point);

    // Keeps the latest point, so that Kept() holds the whole line so far, for good.
    void Settle();

    // The points kept so far; after Settle, the whole thinned line.
    const std::vector<QPointF>& Kept() const { return kept_; }

    // Forgets the kept points but the latest, which the line goes on from: for a reader
    // that has taken them, so that the line's memory does not grow with its length.
    void ForgetKeptButLatest();

private:
    bool AllNear(QPointF end) const;

    double toleranceSquared_;
    std::vector<QPointF> kept_;
    std::vector<QPointF> pending_; // arrived since the last kept point; the latest is last
};
