// SPDX-License-Identifier: MIT
#include "app/PolylineSimplifier.h"

#include <algorithm>

namespace {

// Thins a line in one pass, comparing squared distances so that no root is needed. Add holds new
// points in pending_ while those already held stay near the segment from the last kept point to
// the newcomer; otherwise the latest held point is kept and the newcomer starts a new hold.
// Distances are to the segment, not its endless line, so a sharp turn back is not lost.
double SquaredDistanceToSegment(QPointF point, QPointF start, QPointF end) {
    const QPointF along = end - start;
    const double length = QPointF::dotProduct(along, along);
    const double t =
        length > 0 ? std::clamp(QPointF::dotProduct(point - start, along) / length, 0.0, 1.0) : 0.0;
    const QPointF offset = point - (start + t * along);
    return QPointF::dotProduct(offset, offset);
}

} // namespace

TPolylineSimplifier::TPolylineSimplifier(double tolerance)
    : toleranceSquared_(tolerance * tolerance) {}

void TPolylineSimplifier::Add(QPointF point) {
    if (kept_.empty()) {
        kept_.push_back(point);
        return;
    }
    const QPointF latest = pending_.empty() ? kept_.back() : pending_.back();
    if (point == latest) {
        return;
    }
    if (pending_.size() < MaxDropped && AllNear(point)) {
        pending_.push_back(point);
        return;
    }
    // pending_ cannot be empty here: with nothing held, both tests above pass and the point has
    // been taken.
    kept_.push_back(pending_.back());
    pending_.assign(1, point);
}

void TPolylineSimplifier::Settle() {
    if (!pending_.empty()) {
        kept_.push_back(pending_.back());
        pending_.clear();
    }
}

void TPolylineSimplifier::ForgetKeptButLatest() {
    if (kept_.size() > 1) {
        kept_.erase(kept_.begin(), kept_.end() - 1);
    }
}

bool TPolylineSimplifier::AllNear(QPointF end) const {
    const QPointF start = kept_.back();
    return std::all_of(pending_.begin(), pending_.end(), [&](QPointF point) {
        return SquaredDistanceToSegment(point, start, end) <= toleranceSquared_;
    });
}
