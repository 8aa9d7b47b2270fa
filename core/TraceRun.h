// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/LastChangeTracker.h"
#include "core/ModelCheckpoint.h"
#include "core/PerformanceCounter.h"
#include "core/PeriodMeter.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "core/THighResTimer.h"
#include "core/TQZ_ParaLine.h"
#include "core/TraceRaster.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a call of TTraceRun::Tick did.
enum class TRunTick {
    Stopped, // nothing: the run is not running
    Ticked,  // the trace went on
    // The motion ran away (nothing plotted) and the run has stopped itself: the front end
    // shows the picture, and the values as they are due, and says so (RunMessage::Runaway).
    RanAway,
};

// The running values the boxes show, in this order.
enum class TRunningValue { X1, X2, Y1, Y2, VX1, VX2, VY1, VY2, T };
inline constexpr int RunningValueCount = 9;

// What the value boxes are to show now: the running values when they are due, and the mean
// period when a crossing has changed it; each formatted as its box shows it.
struct TRunningTexts {
    std::optional<std::array<std::string, RunningValueCount>> Values;
    std::optional<std::string> Mean;
};

// The window's run of the trace, whatever front end shows it: Run, the tick, the refresh
// and Stop, the period meter and what the value boxes are to show. The front end owns the
// picture, calls these in its handlers and shows what they say is due. Every call runs on
// the front end's one thread; an exception (from Run's reading, or bad_alloc) leaves the
// run stopped or as it was.
class TTraceRun {
public:
    // The counter times the period meter and must outlive the run; `settings` format the
    // running values.
    TTraceRun(const TPerformanceCounter& counter, TFormatSettings settings);

    // Run; a run that is running is stopped first. Reads the twelve start values through `read` in
    // Run's order into the model (an exception from `read` ends Run there: the values read before
    // it stay in the model, nothing else changes). Then, unless the start has no pixel (false,
    // nothing else changed), clears `picture`, a Trace::Width by Trace::Height raster that must
    // stay valid until the next Run or Close, restarts the period meter and runs.
    bool Start(TTraceRaster picture, const std::function<double(TStartValue)>& read);

    // One tick of the running trace: the model, the pixel, the segment plotted, the period
    // meter at a counted crossing, the running values noted as due when shown. Inline: the
    // front end's idle handler calls it millions of times a second.
    TRunTick Tick() {
        if (!running_) {
            return TRunTick::Stopped;
        }
        const TTickOutcome outcome = simulation_.Tick(line_, picture_);
        if (outcome == TTickOutcome::Runaway) {
            StopRunaway();
            return TRunTick::RanAway;
        }
        ++ticks_;
        if (showValues_) {
            valuesNoted_ = true;
        }
        if (outcome == TTickOutcome::Crossed) {
            CountCrossing();
        }
        return TRunTick::Ticked;
    }

    // Up to `most` ticks while the trace goes on, for a front end that ticks in batches: the
    // ticks made, and how the last one ended (Ticked when all were made).
    struct TBatch {
        int Made;
        TRunTick Last;
    };
    TBatch Tick(int most) {
        TBatch batch{0, TRunTick::Ticked};
        while (batch.Made < most) {
            batch.Last = Tick();
            if (batch.Last != TRunTick::Ticked) {
                break;
            }
            ++batch.Made;
        }
        return batch;
    }

    // How often a front end refreshes the view while running: 20 times a second.
    static constexpr int RefreshMilliseconds = 50;

    // The refresh, every RefreshMilliseconds: true when the picture is to be copied onto the view,
    // that is while running; the texts due (TextsDue) are then to be shown.
    bool Refresh();

    // Stop: the model, the picture and the period meter keep their state.
    void Stop() { running_ = false; }
    // The front end releases the picture: the run stops and forgets it.
    void Close();

    // Whether the running values are shown (the front end's "ON").
    void ShowValues(bool shown) { showValues_ = shown; }

    // Whether a text is due: the running values noted or the mean changed since the last
    // TakeTexts.
    bool TextsDue() const { return valuesNoted_ || meanNoted_; }
    // What is due, taken: the values of the running model (after a runaway, of the last tick
    // that moved), and the mean.
    TRunningTexts TakeTexts();

    bool IsRunning() const { return running_; }
    const TSimulation& Simulation() const { return simulation_; }
    const TPeriodMeter& PeriodMeter() const { return period_; }
    // The values the latest complete Run read, in Run's order.
    const TStartValues& Values() const { return values_; }
    // The ticks since Run (the one that ran away not counted).
    std::uint64_t Ticks() const { return ticks_; }
    // The ticks that make the picture as it stands: up to the last one that changed it.
    std::uint64_t PictureTicks();

private:
    // Out of line, so that the tick stays short.
    [[gnu::noinline, gnu::cold]] void StopRunaway();
    [[gnu::noinline]] void CountCrossing();

    THighResTimer timer_;
    const TFormatSettings settings_;
    TSimulation simulation_{};
    TQZ_ParaLine line_;
    TTraceRaster picture_{nullptr, 0};
    bool running_ = false;
    bool showValues_ = false;
    bool valuesNoted_ = false; // shown at a tick since the last TakeTexts
    bool meanNoted_ = false;
    double mean_ = 0;
    TPeriodMeter period_;
    TStartValues values_{};
    std::uint64_t ticks_ = 0;
    // The model at Run and at each refresh since, from which a runaway makes the last tick
    // that moved again for the value boxes.
    TModelCheckpoint lastRefresh_;
    std::optional<TOscillatorModel> lastMoved_; // after a runaway, the values to show
    TLastChangeTracker changes_;
};
