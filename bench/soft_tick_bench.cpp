// SPDX-License-Identifier: MIT
// The software tick against the x87 tick, in one run: both advance the same trace from the
// same start in tight loops, taking turns in stretches of a fifth of a second so that both
// see the same machine; each figure is the median of the repetitions' ratios.

#include "core/Simulation.h"
#include "core/SoftModelTick.h"
#include "core/TQZ_ParaLine.h"
#include "core/TickPlot.h"
#include "core/TraceGeometry.h"
#include "platform/TPicture.h"
#include "tests/support/WindowSimulation.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Repetitions = 7;
constexpr auto StretchLength = std::chrono::milliseconds(200);

// TSimulation::Tick with the model's tick and pixel on the software type.
struct TSoftSimulationTick {
    TSimulation State;

    TTickOutcome Tick(TQZ_ParaLine& line, TTraceRaster picture) {
        Oscillator::SoftTick(State.Model);
        const auto pixel = Oscillator::SoftPixel(State.Model);
        if (!pixel) {
            return TTickOutcome::Runaway;
        }
        State.OldPixX = State.PixX;
        State.OldPixY = State.PixY;
        State.PixX = pixel->X;
        State.PixY = pixel->Y;
        const bool crossed =
            IsCountedCrossing(State.OldPixX, State.OldPixY, State.PixX, State.PixY);
        PlotTickSegment(line, picture, State.OldPixX, State.OldPixY, State.PixX, State.PixY,
                        State.EndPlotted);
        return crossed ? TTickOutcome::Crossed : TTickOutcome::Moved;
    }
};

// The model's steps alone, on either type.
struct TX87Steps {
    TOscillatorModel Model;
    TTickOutcome Tick(TQZ_ParaLine&, TTraceRaster) {
        Model.Tick();
        return TTickOutcome::Moved;
    }
};

struct TSoftSteps {
    TOscillatorModel Model;
    TTickOutcome Tick(TQZ_ParaLine&, TTraceRaster) {
        Oscillator::SoftTick(Model);
        return TTickOutcome::Moved;
    }
};

// A tick in a tight loop from `start`, advanced a stretch at a time; with `restart`, the run
// starts again every 10,000 ticks, before the window's trace comes to rest.
template <class TRun>
class TTightLoop {
public:
    TTightLoop(TRun start, bool restart)
        : picture_(Trace::Width, Trace::Height), start_(start), run_(start), restart_(restart) {}

    double TicksPerSecond(Clock::duration length) {
        const TTraceRaster raster = picture_.Raster();
        std::uint64_t ticks = 0;
        const Clock::time_point begin = Clock::now();
        Clock::time_point now = begin;
        while (now - begin < length) {
            for (int i = 0; i < 1000; ++i) {
                run_.Tick(line_, raster);
            }
            ticks += 1000;
            if (restart_ && ++batches_ == 10) {
                batches_ = 0;
                run_ = start_;
            }
            now = Clock::now();
        }
        return static_cast<double>(ticks) / std::chrono::duration<double>(now - begin).count();
    }

private:
    TPicture picture_;
    TQZ_ParaLine line_;
    TRun start_;
    TRun run_;
    bool restart_;
    int batches_ = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(const char* trace, const TSimulation& start, bool restart) {
    TTightLoop<TSimulation> x87(start, restart);
    TTightLoop<TSoftSimulationTick> soft(TSoftSimulationTick{start}, restart);
    TTightLoop<TX87Steps> x87Steps(TX87Steps{start.Model}, restart);
    TTightLoop<TSoftSteps> softSteps(TSoftSteps{start.Model}, restart);
    std::vector<double> x87Rates, softRates, tickRatios, stepRatios;
    for (int i = 0; i < Repetitions; ++i) {
        const double x87Rate = x87.TicksPerSecond(StretchLength);
        const double softRate = soft.TicksPerSecond(StretchLength);
        const double x87StepRate = x87Steps.TicksPerSecond(StretchLength);
        const double softStepRate = softSteps.TicksPerSecond(StretchLength);
        x87Rates.push_back(x87Rate);
        softRates.push_back(softRate);
        tickRatios.push_back(softRate / x87Rate);
        stepRatios.push_back(softStepRate / x87StepRate);
    }
    const double ratio = Median(tickRatios);
    std::printf("%s\n", trace);
    std::printf("  %-48s %14.2f M/s\n", "x87 tick", Median(x87Rates) / 1e6);
    std::printf("  %-48s %14.2f M/s\n", "software tick", Median(softRates) / 1e6);
    std::printf("  %-48s %16.2f  goal >= 0.30  %s\n", "software tick / x87 tick", ratio,
                ratio >= 0.3 ? "met" : "NOT MET");
    std::printf("  %-48s %16.2f\n", "software steps alone / x87 steps alone", Median(stepRatios));
}

} // namespace

int main() {
    std::printf("The software extended type's tick against the x87's (median of %d)\n\n",
                Repetitions);
    TSimulation start = StartedWindowSimulation();
    Measure("The window's values, moving: started again every 10,000 ticks", start, true);
    // Where the window's run spends nearly all its ticks once its picture has stopped
    // changing: the stopped bodies' velocities change sign at random.
    Measure("The window's values, on to the bodies at rest", start, false);
    start.Model.CV[0] = 0;
    start.Model.CV[1] = 0;
    Measure("The same with both CV 0: the trace keeps moving", start, true);
    std::printf("\n");
    return 0;
}
