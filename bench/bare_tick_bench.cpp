// SPDX-License-Identifier: MIT
// The bare tick run natively as the web page's bench runs it in its worker (web/page/worker.js,
// bareTicks): the core's run started from the twelve start boxes' texts, then ticked in calls
// of 200,000 ticks in a tight loop for SECONDS, after 0.3 s of warming up; prints the ticks per
// second and which tick the build takes. The web bench runs it from the build of the software
// tick (the preset portable-release), turn about with the same tick in WebAssembly.
//   orbilux_bare_tick_bench SECONDS A1 B1 Phase1 Angle1 CX1 CV1 A2 B2 Phase2 Angle2 CX2 CV2

#include "core/Exceptions.h"
#include "core/FormatSettings.h"
#include "core/PerformanceCounter.h"
#include "core/RunMessages.h"
#include "core/StartValues.h"
#include "core/StrToFloat.h"
#include "core/TraceGeometry.h"
#include "core/TraceRun.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxSeconds = 3600;
constexpr auto WarmUp = std::chrono::milliseconds(300);
constexpr int WarmUpCall = 100'000;
constexpr int MeasuredCall = 200'000;

const char* const Usage = "usage: orbilux_bare_tick_bench SECONDS A1 B1 Phase1 Angle1 CX1 CV1 "
                          "A2 B2 Phase2 Angle2 CX2 CV2";

// A text read as the start boxes are, its error named after what it is.
double Read(const std::string& text, std::string_view name, const TFormatSettings& settings) {
    try {
        return StrToFloat(text, settings);
    } catch (const Exception& error) {
        throw Exception(std::string(name) + ": " + error.Message());
    }
}

// Ticks per second of the run from `texts` over `seconds`, measured as the page's bench does.
double TicksPerSecond(const std::vector<std::string>& texts, double seconds) {
    const TFormatSettings settings;
    const TSystemCounter counter;
    TTraceRun run(counter, settings);
    std::vector<std::uint8_t> picture(std::size_t{Trace::Width} * Trace::Height *
                                      TTraceRaster::BytesPerPixel);
    const bool started = run.Start(
        {picture.data(), std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel},
        [&](TStartValue value) {
            return Read(texts[static_cast<std::size_t>(value)], StartValueName(value), settings);
        });
    if (!started) {
        throw Exception(RunMessage::StartBeyondRange);
    }
    for (const Clock::time_point warm = Clock::now(); Clock::now() - warm < WarmUp;) {
        run.Tick(WarmUpCall);
    }
    const std::chrono::duration<double> length(seconds);
    std::uint64_t ticks = 0;
    const Clock::time_point begin = Clock::now();
    Clock::time_point now = begin;
    while (now - begin < length && run.IsRunning()) {
        ticks += static_cast<std::uint64_t>(run.Tick(MeasuredCall).Made);
        now = Clock::now();
    }
    if (!run.IsRunning()) {
        // A rate of a run that ended early would compare nothing.
        throw Exception(RunMessage::Runaway);
    }
    return static_cast<double>(ticks) / std::chrono::duration<double>(now - begin).count();
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc != 2 + StartValueCount) {
            std::fprintf(stderr, "%s\n", Usage);
            return 2;
        }
        const double seconds = Read(argv[1], "SECONDS", TFormatSettings{});
        if (!(seconds > 0 && seconds <= MaxSeconds)) {
            throw Exception("SECONDS: " + ShortQuoted(argv[1]) + " is not above 0 and at most " +
                            std::to_string(MaxSeconds));
        }
        const std::vector<std::string> texts(argv + 2, argv + argc);
        std::printf("%.0f ticks per second, %s\n", TicksPerSecond(texts, seconds),
                    ORBILUX_X87_TICK ? "the x87 tick" : "the software tick");
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "orbilux_bare_tick_bench: %s\n",
                     ErrorBoxText(error.Message()).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbilux_bare_tick_bench: %s\n", error.what());
    }
    return 2;
}
