// SPDX-License-Identifier: MIT
#include "app/RenderProgress.h"

#include <algorithm>
#include <string>

namespace {
// Rewrites one terminal line in place to show how far a run has come. The constructor starts the
// clock, and Update then stays silent for QuietTime and later writes at most once per Interval.
// Both Update and Clear rely on shownLength_: zero means that no line stands on the screen, so
// clearing twice writes nothing more.
constexpr auto QuietTime = std::chrono::seconds(1);
constexpr auto Interval = std::chrono::milliseconds(250);
} // namespace

TProgressLine::TProgressLine(std::ostream& err, bool enabled,
                             std::optional<std::uint64_t> totalTicks)
    : err_(err), enabled_(enabled), totalTicks_(totalTicks), start_(TClock::now()) {}

TProgressLine::~TProgressLine() {
    Clear();
}

void TProgressLine::Update(std::uint64_t ticks) {
    if (!enabled_) {
        return;
    }
    const TClock::time_point now = TClock::now();
    if (now - start_ < QuietTime || (shownLength_ > 0 && now - shown_ < Interval)) {
        return;
    }
    std::string text = "orbilux-render: " + std::to_string(ticks);
    if (totalTicks_ && *totalTicks_ > 0) {
        // The long double product cannot overflow as an integer one could, and the cast truncates:
        // 999 of 1000 ticks shows 99 %.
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
    shown_ = now;
}

void TProgressLine::Clear() {
    if (shownLength_ > 0) {
        err_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
        shownLength_ = 0;
    }
}
