// SPDX-License-Identifier: MIT
#include "core/TQZ_ParaLine.h"

namespace {

// start moved `steps` toward the end; only called for points of the segment, which lie
// between the ends and so fit in 32 bits.
std::int32_t Advanced(std::int32_t start, bool forward, std::int64_t steps) {
    return static_cast<std::int32_t>(forward ? start + steps : start - steps);
}

} // namespace

void TQZ_ParaLine::Seek(std::int64_t k, std::int32_t& cx, std::int32_t& cy) {
    const std::int64_t majorExtent = MajorExtent();
    // Point k has taken floor((M/2 + k·m) / M) minor steps, and the error left over is the
    // remainder. With k <= M < 2^32 and m <= M the numerator stays below
    // (2^32 - 1)^2 + 2^31 < 2^64, so 64 unsigned bits hold it exactly.
    std::int64_t minorSteps = 0;
    err_ = 0;
    if (majorExtent > 0) {
        const auto bigM = static_cast<std::uint64_t>(majorExtent);
        const std::uint64_t sum =
            bigM / 2 + static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(MinorExtent());
        minorSteps = static_cast<std::int64_t>(sum / bigM);
        err_ = static_cast<std::int64_t>(sum % bigM);
    }
    remaining_ = majorExtent - k;

    const std::int64_t xSteps = xMajor_ ? k : minorSteps;
    const std::int64_t ySteps = xMajor_ ? minorSteps : k;
    cx = Advanced(startX_, xForward_, xSteps);
    cy = Advanced(startY_, yForward_, ySteps);
}
