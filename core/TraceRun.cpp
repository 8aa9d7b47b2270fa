// SPDX-License-Identifier: MIT
#include "core/TraceRun.h"

#include "core/FormatFloat.h"
#include "core/TraceGeometry.h"

#include <cstddef>
#include <utility>

namespace {

// Each running value and its format, in the boxes' order.
struct TRunningFormat {
    double (*Value)(const TOscillatorModel&);
    const char* Format;
};

// Rows are matched to the boxes by position alone: TakeTexts formats row i into text i, so the
// order here must stay that of TRunningValue. T alone takes three decimals.
const std::array<TRunningFormat, RunningValueCount> RunningFormats = {{
    {[](const TOscillatorModel& m) { return m.X[0]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.X[1]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.Y[0]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.Y[1]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.VX[0]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.VX[1]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.VY[0]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.VY[1]; }, "0.00"},
    {[](const TOscillatorModel& m) { return m.T; }, "0.000"},
}};

constexpr const char* MeanFormat = "0.000000";

} // namespace

TTraceRun::TTraceRun(const TPerformanceCounter& counter, TFormatSettings settings)
    : timer_(counter), settings_(std::move(settings)) {}

bool TTraceRun::Start(TTraceRaster picture, const std::function<double(TStartValue)>& read) {
    running_ = false; // a Run while running first stops it
    TStartValues values{};
    // The values are gathered in a local copy and reach values_ only once the simulation has
    // started, so an exception from `read` or a refused start leaves Values() with the latest
    // complete Run.
    ReadStartValues(simulation_.Model, [&](TStartValue value) {
        return values[static_cast<std::size_t>(value)] = read(value);
    });
    if (!simulation_.Start()) {
        return false;
    }
    picture_ = picture;
    picture_.Clear(Trace::Width, Trace::Height);
    values_ = values;
    ticks_ = 0;
    // A checkpoint at tick 0, taken after ticks_ is zeroed, gives a runaway before the first
    // refresh a model to start from.
    lastRefresh_.Take(simulation_.Model, ticks_);
    // Left set, the model kept from an earlier runaway would be shown by TakeTexts in place of
    // this run's.
    lastMoved_.reset();
    changes_.Start(simulation_, picture_);
    running_ = true;
    timer_.Reset();
    period_.Restart();
    return true;
}

bool TTraceRun::Refresh() {
    if (!running_) {
        return false;
    }
    lastRefresh_.Take(simulation_.Model, ticks_);
    changes_.Refresh(simulation_, ticks_, picture_);
    return true;
}

void TTraceRun::Close() {
    running_ = false;
    picture_ = {nullptr, 0};
}

// Tick calls this before it counts the failed tick, so ticks_ still names the last good one: with
// a refresh at tick 1000 and a runaway in tick 1251, ticks_ is 1250 and 250 ticks are made again.
void TTraceRun::StopRunaway() {
    running_ = false;
    // The runaway tick has moved the model on; the last tick that moved is made again from
    // the last refresh, at most a refresh's worth of ticks.
    if (valuesNoted_) {
        lastMoved_ = lastRefresh_.After(ticks_);
    }
}

void TTraceRun::CountCrossing() {
    // Elapsed is read before the reset below, so each time runs from the previous counted
    // crossing, or from Start for the first.
    mean_ = period_.Count(timer_.Elapsed());
    meanNoted_ = true;
    timer_.Reset();
}

TRunningTexts TTraceRun::TakeTexts() {
    TRunningTexts texts;
    if (valuesNoted_) {
        const TOscillatorModel& shown = lastMoved_ ? *lastMoved_ : simulation_.Model;
        std::array<std::string, RunningValueCount> values;
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] =
                FormatFloat(RunningFormats[i].Format, RunningFormats[i].Value(shown), settings_);
        }
        texts.Values = std::move(values);
    }
    if (meanNoted_) {
        texts.Mean = FormatFloat(MeanFormat, mean_, settings_);
    }
    // Taken only once all is formatted: a failure leaves them due.
    valuesNoted_ = false;
    meanNoted_ = false;
    return texts;
}

std::uint64_t TTraceRun::PictureTicks() {
    // Bits is null before the first successful Start and after Close, when there is no picture to
    // examine.
    return picture_.Bits == nullptr ? 0 : changes_.LastChange(ticks_, picture_);
}
