// SPDX-License-Identifier: MIT
#pragma once

#include "core/PerformanceCounter.h"

// The browser's high-resolution clock, performance.now(), in nanoseconds: as fine as the
// browser lets a page read it (from 5 microseconds to a tenth of a millisecond).
class TBrowserCounter final : public TPerformanceCounter {
public:
    std::int64_t Frequency() const override;
    std::int64_t Reading() const override;
};
