// SPDX-License-Identifier: MIT
#include "app/FilmRecorder.h"

#include "app/FilmOptions.h"
#include "app/ProgressLine.h"
#include "app/RenderOptions.h"
#include "app/RenderRun.h"

#include <algorithm>
#include <cmath>

TFilmRecorder::TFilmRecorder(const TRenderOptions& options, TProgressLine& progress)
    : file_(options.FilmFile) {
    TRenderRun ticksAlone(options.StartValues);
    TRunSettings settings;
    settings.Ticks = options.Ticks;
    settings.WatchPicture = true;
    settings.Progress = &progress;
    progress.Stage("finding where the film ends");
    const TRunSummary summary = ticksAlone.Run(settings);
    progress.Stage("");

    const std::uint32_t fps = options.FilmFps.value_or(DefaultFilmFps);
    const std::uint64_t lastChange = std::max<std::uint64_t>(summary.LastChange, 1);
    if (options.FrameEveryGiven) {
        ticksPerFrame_ = options.FrameEvery;
    } else {
        const auto frames = std::max<std::uint64_t>(
            1, static_cast<std::uint64_t>(
                   std::llround(options.FilmSeconds.value_or(DefaultFilmSeconds) * fps)));
        ticksPerFrame_ = (lastChange + frames - 1) / frames;
    }
    const std::uint64_t framesToChange = (lastChange + ticksPerFrame_ - 1) / ticksPerFrame_;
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
