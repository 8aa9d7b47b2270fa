// SPDX-License-Identifier: MIT
#include "app/ProgressLine.h"

#include <algorithm>
#include <utility>

namespace {
// Keeps one terminal line current by returning the cursor to its start and writing over it. A new
// tick count or stage is stored under the lock, and one shared routine then decides whether
// anything is due and writes it. The text, length and time of the last writing are kept between
// calls, and a length above zero also marks that the line is on the screen and must be wiped at
// the end.
constexpr long double QuietSeconds = 1;
constexpr long double IntervalSeconds = 0.25L;
} // namespace

TProgressLine::TProgressLine(std::ostream& err, bool enabled,
                             std::optional<std::uint64_t> totalTicks,
                             const TPerformanceCounter& counter, std::string unit)
    : err_(err.rdbuf()), enabled_(enabled), totalTicks_(totalTicks), unit_(std::move(unit)),
      sinceStart_(counter) {}

TProgressLine::~TProgressLine() {
    Finish();
}

void TProgressLine::Update(std::uint64_t ticks) {
    const std::scoped_lock hold(lock_);
    ticks_ = ticks;
    Show(false);
}

void TProgressLine::Stage(const std::string& what) {
    const std::scoped_lock hold(lock_);
    stage_ = what;
    Show(true);
}

void TProgressLine::Refresh() {
    const std::scoped_lock hold(lock_);
    Show(false);
}

void TProgressLine::Show(bool now) {
    if (!enabled_) {
        return;
    }
    const long double seconds = sinceStart_.Elapsed();
    // Even a forced call waits for the first second; it skips only the interval. With the line
    // written at 1.10 s, an update at 1.30 s returns and one at 1.40 s goes on.
    if (seconds < QuietSeconds ||
        (!now && shownLength_ > 0 && seconds - shownAt_ < IntervalSeconds)) {
        return;
    }
    std::string text = "orbilux-render: " + std::to_string(ticks_);
    if (!stage_.empty()) {
        text += " " + unit_ + ", " + stage_ + " (" +
                std::to_string(static_cast<std::uint64_t>(seconds)) + " s)";
    } else if (totalTicks_ && *totalTicks_ > 0) {
        // The long double factor comes first, so the product cannot overflow an integer, and the
        // cast cuts the fraction off: 999 of 1000 shows 99 %.
        text += " of " + std::to_string(*totalTicks_) + " " + unit_ + " (" +
                std::to_string(static_cast<unsigned>(100.0L * ticks_ / *totalTicks_)) + " %)";
    } else {
        text += " " + unit_;
    }
    if (text == shown_) {
        return;
    }
    shown_ = text;
    // Blanks over the rest of a longer earlier line.
    const std::size_t length = text.size();
    text.resize(std::max(length, shownLength_), ' ');
    err_ << '\r' << text << std::flush;
    shownLength_ = length;
    shownAt_ = seconds;
}

void TProgressLine::Finish() {
    const std::scoped_lock hold(lock_);
    if (shownLength_ > 0) {
        err_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
        shownLength_ = 0;
        shown_.clear();
    }
    enabled_ = false;
}
