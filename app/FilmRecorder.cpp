// SPDX-License-Identifier: MIT
#include "app/FilmRecorder.h"

#include "app/FilmOptions.h"
#include "app/ProgressLine.h"
#include "app/ProgressPacer.h"
#include "app/RenderOptions.h"
#include "app/RenderRun.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The run's ticks alone, told on a line of their own.
TRunSummary RunTicksAlone(const TRenderOptions& options, std::ostream& err, bool showProgress,
                          const TPerformanceCounter& counter) {
    TProgressLine progress(err, showProgress, options.Ticks, counter);
    std::optional<TProgressPacer> pacer;
    if (showProgress) {
        pacer.emplace(progress);
    }
    progress.Stage("finding where the film ends");
    TRenderRun ticksAlone(options.StartValues);
    TRunSettings settings;
    settings.Ticks = options.Ticks;
    settings.WatchPicture = true;
    settings.Progress = &progress;
    TRunSummary summary = ticksAlone.Run(settings);
    // The pacer was made from the progress line, so it goes before the line is finished.
    pacer.reset();
    progress.Finish();
    return summary;
}

} // namespace

TFilmRecorder::TFilmRecorder(const TRenderOptions& options, std::ostream& err, bool showProgress,
                             const TPerformanceCounter& counter)
    : file_(options.FilmFile) {
    // Asked before the ticks are run, so that a terminal is refused without that wait.
    file_.RefuseTerminal("film");
    const TRunSummary summary = RunTicksAlone(options, err, showProgress, counter);
    runTicks_ = summary.Ticks;

    const std::uint32_t fps = options.FilmFps.value_or(DefaultFilmFps);
    // At least 1, also for a run whose picture never changes: a 0 would make ticksPerFrame_ 0
    // below, and the next division one by zero.
    const std::uint64_t lastChange = std::max<std::uint64_t>(summary.LastChange, 1);
    if (options.FrameEveryGiven) {
        ticksPerFrame_ = options.FrameEvery;
    } else {
        // A very short film still has one frame: 0.01 seconds at 30 a second rounds to 0, which
        // could not be divided by.
        const auto frames = std::max<std::uint64_t>(
            1, static_cast<std::uint64_t>(
                   std::llround(options.FilmSeconds.value_or(DefaultFilmSeconds) * fps)));
        // Rounded up, so the film is never longer than asked, though it may be shorter. With 300
        // frames and the last change at tick 1001, a frame takes 4 ticks; the change then shows in
        // frame 251, at tick 1004.
        ticksPerFrame_ = (lastChange + frames - 1) / frames;
    }
    const std::uint64_t framesToChange = (lastChange + ticksPerFrame_ - 1) / ticksPerFrame_;
    // The run may end before that multiple; its last tick then gives the last frame.
    lastTick_ = std::min(framesToChange * ticksPerFrame_, summary.Ticks);
    writer_ = std::make_unique<TFilmWriter>(file_, options.PictureSize(), static_cast<int>(fps),
                                            options.FilmLossless ? TFilmPlanes::Gbr444
                                                                 : TFilmPlanes::Yuv420);
}

void TFilmRecorder::Add(std::uint64_t ticks, const QImage& picture) {
    if (ticks <= lastTick_) {
        writer_->Add(picture);
    }
}

void TFilmRecorder::Finish() {
    writer_->Finish();
}
