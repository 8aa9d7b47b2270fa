// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>

// A line on standard error that tells how far a long run has come, rewritten in place a
// few times a second once the run has taken more than a second, and cleared at the end.
// Meant for a terminal only: a disabled line writes nothing.
class TProgressLine {
public:
    TProgressLine(std::ostream& err, bool enabled, std::optional<std::uint64_t> totalTicks);
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Cheap enough to call every few thousand ticks: it reads the clock and mostly returns.
    void Update(std::uint64_t ticks);

    // Removes the line, if it was shown.
    void Clear();

private:
    using TClock = std::chrono::steady_clock;

    std::ostream& err_;
    bool enabled_;
    std::optional<std::uint64_t> totalTicks_;
    TClock::time_point start_;
    TClock::time_point shown_{};
    std::size_t shownLength_ = 0;
};
