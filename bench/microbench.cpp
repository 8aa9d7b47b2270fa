// SPDX-License-Identifier: MIT
// The costs the running window is made of, each on its own: one tick of the trace, the two
// number conversions, a segment walk far outside the picture, and Run's clear.

#include "core/ClippedWalk.h"
#include "core/FormatFloat.h"
#include "core/Simulation.h"
#include "core/StrToFloat.h"
#include "core/TQZ_ParaLine.h"
#include "core/TraceGeometry.h"
#include "platform/TPicture.h"
#include "tests/support/WindowSimulation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The window's tick without the window. The trace comes to rest after about 12,000 ticks;
// the run starts again every 10,000 so that the segments keep their working lengths.
void Tick(benchmark::State& state) {
    TPicture picture(Trace::Width, Trace::Height);
    const TTraceRaster raster = picture.Raster();
    TQZ_ParaLine line;
    const TSimulation start = StartedWindowSimulation();
    TSimulation simulation = start;
    int ticks = 0;
    for (auto _ : state) {
        if (++ticks == 10'000) {
            ticks = 0;
            simulation = start;
        }
        benchmark::DoNotOptimize(simulation.Tick(line, raster));
    }
}
BENCHMARK(Tick);

void FormatFloatTwoDecimals(benchmark::State& state) {
    const TFormatSettings settings;
    double value = -123.456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FormatFloat("0.00", value, settings));
    }
}
BENCHMARK(FormatFloatTwoDecimals);

void StrToFloatCX2(benchmark::State& state) {
    const TFormatSettings settings;
    std::string_view text = "16.05";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(StrToFloat(text, settings));
    }
}
BENCHMARK(StrToFloatCX2);

// A diagonal segment of state.range(0) points that ends just above the picture's top-left
// corner and lies wholly outside it: nothing is plotted, and its length must not matter.
void WalkOutside(benchmark::State& state) {
    const auto points = static_cast<std::int32_t>(state.range(0));
    constexpr TPixelRect Inside{0, 0, Trace::Width, Trace::Height};
    TQZ_ParaLine line;
    std::int64_t plotted = 0;
    for (auto _ : state) {
        line.SetEnds(-points, -points - 1, -1, -2);
        WalkInside(line, Inside, [&plotted](std::int32_t, std::int32_t) { ++plotted; });
        benchmark::DoNotOptimize(plotted);
    }
    if (plotted != 0) {
        state.SkipWithError("a point outside the picture was plotted");
    }
}
BENCHMARK(WalkOutside)->Arg(10)->Arg(1'000)->Arg(1'000'000);

// Run's clear: every pixel set to black.
void ClearPicture(benchmark::State& state) {
    TPicture picture(Trace::Width, Trace::Height);
    for (auto _ : state) {
        picture.Clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ClearPicture)->Unit(benchmark::kMicrosecond);

// Shows only the median of each benchmark's repetitions.
class TMedianReporter : public benchmark::ConsoleReporter {
public:
    TMedianReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> medians;
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medians.push_back(run);
            }
        }
        if (!medians.empty()) {
            ConsoleReporter::ReportRuns(medians);
        }
    }
};

} // namespace

// The machine's speed drifts from one second to the next: each figure is the median of
// five runs. Flags given on the command line come after these and win.
int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string minTime = "--benchmark_min_time=0.2";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {repetitions.data(), minTime.data(), aggregates.data()});
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
