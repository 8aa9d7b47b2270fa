// SPDX-License-Identifier: MIT
#include "web/src/TBrowserCounter.h"

#include <cmath>
#include <emscripten.h>

namespace {

// clang-format off
EM_JS(double, PerformanceNow, (), { return performance.now(); });
// clang-format on

} // namespace

// Counts in nanoseconds: performance.now() gives milliseconds, so 2.5 becomes a reading of
// 2,500,000, at 1,000,000,000 to the second.
std::int64_t TBrowserCounter::Frequency() const {
    return 1'000'000'000;
}

std::int64_t TBrowserCounter::Reading() const {
    return std::llround(PerformanceNow() * 1e6);
}
