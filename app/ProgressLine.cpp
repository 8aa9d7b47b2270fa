// SPDX-License-Identifier: MIT
#include "app/ProgressLine.h"

#include <algorithm>
#include <string>

namespace {
constexpr long double QuietSeconds = 1;
constexpr long double IntervalSeconds = 0.25L;
} // namespace

TProgressLine::TProgressLine(std::ostream& err, bool enabled,
                             std::optional<std::uint64_t> totalTicks,
                             const TPerformanceCounter& counter)
    : err_(err), enabled_(enabled), totalTicks_(totalTicks), sinceStart_(counter) {}

TProgressLine::~TProgressLine() {
    Clear();
}

void TProgressLine::Update(std::uint64_t ticks) {
    if (!enabled_) {
        return;
    }
    const long double now = sinceStart_.Elapsed();
    if (now < QuietSeconds || (shownLength_ > 0 && now - shownAt_ < IntervalSeconds)) {
        return;
    }
    std::string text = "orbilux-render: " + std::to_string(ticks);
    if (totalTicks_ && *totalTicks_ > 0) {
        text += " of " + std::to_string(*totalTicks_) + " ticks (" +
                std::to_string(static_cast<unsigned>(100.0L * ticks / *totalTicks_)) + " %)";
    } else {
        text += " ticks";
    }
    // Blanks over the rest of a longer earlier line.
    const std::size_t length = text.size();
    text.resize(std::max(length, shownLength_), ' ');
    err_ << '\r' << text << std::flush;
    shownLength_ = length;
    shownAt_ = now;
}

void TProgressLine::Clear() {
    if (shownLength_ > 0) {
        err_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
        shownLength_ = 0;
    }
}
