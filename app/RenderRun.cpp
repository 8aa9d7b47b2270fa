// SPDX-License-Identifier: MIT
#include "app/RenderRun.h"

#include "app/ProgressLine.h"
#include "app/RenderErrors.h"
#include "core/ClippedWalk.h"
#include "core/Exceptions.h"
#include "core/RunMessages.h"
#include "core/StreamFailure.h"
#include "core/TraceGeometry.h"

#include <algorithm>

namespace {
// Advances one simulation tick by tick and decides when the run is over. Feeds join through Add,
// ahead of Run, so that they start from the model's first state; Run then ticks the simulation and
// the feeds together, marks the pixels reached, and hands out trace lines, frames and progress.
// The count of marked pixels drives the automatic stop.
constexpr TPixelRect Inside{0, 0, Trace::Width, Trace::Height};
} // namespace

TRenderRun::TRenderRun(const TStartValues& values)
    : picture_(Trace::Width, Trace::Height), drawn_(std::size_t{Trace::Width} * Trace::Height, 0) {
    StartSimulation(simulation_, values);
    picture_.Clear();
}

// Keeps only the pointer, so the feed has to live until Run returns. One that cannot start is not
// added.
void TRenderRun::Add(TTraceFeed& feed) {
    if (!feed.Start(simulation_.Model)) {
        throw Exception(RunMessage::StartBeyondRange);
    }
    feeds_.push_back(&feed);
}

bool TRenderRun::MarkSegment() {
    bool changed = false;
    markLine_.SetEnds(simulation_.OldPixX, simulation_.OldPixY, simulation_.PixX, simulation_.PixY);
    WalkInside(markLine_, Inside, [this, &changed](std::int32_t x, std::int32_t y) {
        // Row by row: x 10, y 2 is index 2 * 800 + 10 = 1610. A pixel counts once, however often
        // the line returns to it.
        std::uint8_t& drawn =
            drawn_[static_cast<std::size_t>(y) * Trace::Width + static_cast<std::size_t>(x)];
        if (drawn == 0) {
            drawn = 1;
            ++whitePixels_;
            changed = true;
        }
    });
    return changed;
}

TRunSummary TRenderRun::Run(const TRunSettings& settings) {
    TRunSummary summary;
    const TTraceRaster raster = picture_.Raster();
    const std::uint64_t limit = settings.Ticks.value_or(MaxTicks);
    std::uint64_t quietSince = 0;
    std::uint64_t whiteAtLastCheck = 0;
    std::uint64_t lastFrame = 0;
    bool framed = false;
    counting_ = settings.WatchPicture || !settings.Ticks || settings.Frame;
    while (summary.Ticks < limit) {
        const TTickOutcome outcome = simulation_.Tick(line_, raster);
        ++summary.Ticks;
        // The failing tick is already counted. On a runaway the feeds are not ticked, and all_of
        // stops at the first feed that fails, so later ones miss that tick.
        if (outcome == TTickOutcome::Runaway ||
            !std::all_of(feeds_.begin(), feeds_.end(),
                         [this](TTraceFeed* feed) { return feed->Tick(simulation_.Model); })) {
            summary.RanAway = true;
            break;
        }
        if (counting_ && MarkSegment()) {
            summary.LastChange = summary.Ticks;
        }
        const bool crossed = outcome == TTickOutcome::Crossed;
        summary.Crossings += crossed ? 1 : 0;
        if (settings.TraceOut != nullptr) {
            *settings.TraceOut << summary.Ticks << ' ' << simulation_.PixX << ' '
                               << simulation_.PixY << ' ' << (crossed ? 1 : 0) << '\n';
            // A reader that went away (`--trace | head`) ends the run at once.
            if (!*settings.TraceOut) {
                throw TOutputError("cannot write standard output: " + WriteFailureReason());
            }
        }
        if (settings.Frame && summary.Ticks % settings.FrameEvery == 0) {
            settings.Frame(summary.Ticks);
            lastFrame = summary.Ticks;
            framed = true;
        }
        if (summary.Ticks % CheckEvery != 0) {
            continue;
        }
        if (settings.Progress != nullptr) {
            settings.Progress->Update(summary.Ticks);
        }
        // Without a tick count the run ends once the picture has not changed between the
        // checks of QuietTicks ticks.
        if (!settings.Ticks) {
            // quietSince is the check that noticed a change, not the tick of the change itself, so
            // the run may go on up to one check interval longer.
            if (whitePixels_ != whiteAtLastCheck) {
                whiteAtLastCheck = whitePixels_;
                quietSince = summary.Ticks;
            } else if (summary.Ticks - quietSince >= QuietTicks) {
                break;
            }
        }
    }
    // Ends with a frame of the last state: 2500 ticks with a frame each 1000 give 1000, 2000 and
    // 2500, while 2000 ticks repeat nothing. `framed` matters for a run of 0 ticks, where
    // lastFrame equals the count though no frame was made.
    if (settings.Frame && (!framed || lastFrame != summary.Ticks)) {
        settings.Frame(summary.Ticks);
    }
    summary.WhitePixels = whitePixels_;
    summary.Model = simulation_.Model;
    return summary;
}
