// SPDX-License-Identifier: MIT
#pragma once

#include "core/THighResTimer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>

class TPerformanceCounter;

// A line on standard error that tells how far a long run has come, rewritten in place a
// few times a second once the run has taken more than a second, and cleared at the end.
// Meant for a terminal only: a disabled line writes nothing. Time is read from the counter
// (the monotonic clock in the program, a fake one in the tests).
class TProgressLine {
public:
    // The counter must outlive the line; the second starts now.
    TProgressLine(std::ostream& err, bool enabled, std::optional<std::uint64_t> totalTicks,
                  const TPerformanceCounter& counter);
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Cheap enough to call every few thousand ticks: it reads the counter and mostly returns.
    void Update(std::uint64_t ticks);

    // Removes the line, if it was shown.
    void Clear();

private:
    std::ostream& err_;
    bool enabled_;
    std::optional<std::uint64_t> totalTicks_;
    THighResTimer sinceStart_;
    long double shownAt_ = 0; // seconds since the start, when the line was last written
    std::size_t shownLength_ = 0;
};
