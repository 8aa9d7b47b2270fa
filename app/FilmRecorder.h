// SPDX-License-Identifier: MIT
#pragma once

#include "app/FilmWriter.h"
#include "app/OutputFile.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <ostream>

struct TRenderOptions;
class TPerformanceCounter;

// The film of --film, from the pictures of the run every TicksPerFrame ticks. It ends with
// the first frame that shows the picture's last change: the run's ticks are first run alone,
// without pictures, to find that change and so the ticks of a frame that make the film as
// long as asked (about ten seconds at 30 frames a second, unless --every or --seconds say
// otherwise).
class TFilmRecorder {
public:
    // Opens the film's file and runs the ticks, told on a progress line of their own when
    // `showProgress` (on `err`, by `counter`). Throws TOutputError and, for values that make
    // no run, Exception.
    TFilmRecorder(const TRenderOptions& options, std::ostream& err, bool showProgress,
                  const TPerformanceCounter& counter);

    // The ticks of the run, as the ticks alone came to.
    std::uint64_t RunTicks() const { return runTicks_; }
    std::uint64_t TicksPerFrame() const { return ticksPerFrame_; }
    // The tick of the film's last frame.
    std::uint64_t LastTick() const { return lastTick_; }

    // The picture after `ticks` ticks, a multiple of TicksPerFrame or the run's last tick;
    // taken as the next frame up to LastTick. Throws TOutputError.
    void Add(std::uint64_t ticks, const QImage& picture);

    // Writes the end of the film and puts its file in place. Throws TOutputError.
    void Finish();

    const TFilmWriter& Writer() const { return *writer_; }

private:
    TOutputFile file_;
    std::uint64_t runTicks_ = 0;
    std::uint64_t ticksPerFrame_ = 1;
    std::uint64_t lastTick_ = 0;
    std::unique_ptr<TFilmWriter> writer_;
};
