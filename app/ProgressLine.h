// SPDX-License-Identifier: MIT
#pragma once

#include "core/THighResTimer.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

class TPerformanceCounter;

// A line on standard error that tells how far a long job has come: its ticks, then the stage
// of the drawing and writing that follows them. It shows once the job has taken more than a
// second, is rewritten in place a few times a second and is cleared at the end. Meant for a
// terminal only: a disabled line writes nothing. Time is read from the counter (the
// monotonic clock in the program, a fake one in the tests).
//
// The job calls Update and Stage; a TProgressPacer's thread calls Refresh, so that the line
// is kept while one long stage runs. Each call takes the line's lock, so that the two never
// write at once.
class TProgressLine {
public:
    // The counter and err's buffer must outlive the line; the second starts now. `unit`
    // names what is counted: the ticks of a run, the pictures of a batch.
    TProgressLine(std::ostream& err, bool enabled, std::optional<std::uint64_t> totalTicks,
                  const TPerformanceCounter& counter, std::string unit = "ticks");
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // The ticks run so far. Cheap enough to call every few thousand ticks: it reads the
    // counter and mostly returns.
    void Update(std::uint64_t ticks);

    // What the job does after its ticks ("writing 'x.png'"), shown at once if the line shows.
    void Stage(const std::string& what);

    // Rewrites the line if that is due, with the seconds since the start during a stage.
    void Refresh();

    // Removes the line, if it was shown, for good: nothing writes it again.
    void Finish();

private:
    void Show(bool now);

    std::mutex lock_;
    // The stream's buffer through a stream of its own: std::cerr is tied to std::cout, which
    // it flushes before each write, and std::cout is the job's, not the pacer's.
    std::ostream err_;
    bool enabled_;
    std::optional<std::uint64_t> totalTicks_;
    std::string unit_;
    THighResTimer sinceStart_;
    std::uint64_t ticks_ = 0;
    std::string stage_;
    std::string shown_;       // the text last written, to be written again only when changed
    long double shownAt_ = 0; // seconds since the start, when the line was last written
    std::size_t shownLength_ = 0;
};
