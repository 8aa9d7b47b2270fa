// SPDX-License-Identifier: MIT
// The outcome of every trace case as text, for a byte-for-byte comparison of two builds (a
// cross build against the native one): per case its values, the ticks run, the crossings
// counted, the final model's every field by its bits and the picture's FNV-1a hash.
//   orbilux_trace_states             the table
//   orbilux_trace_states FOLDER      the table, and each picture's bytes as FOLDER/NN.rgb
//   orbilux_trace_states --cases     one line per case: its ticks and its twelve values, in
//                                    orbilux-render's order and form

#include "bench/TraceCases.h"
#include "core/BitCast.h"
#include "core/Simulation.h"
#include "core/StartValuesText.h"
#include "core/TraceGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::ptrdiff_t BytesPerLine = std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel;

struct TRun {
    std::uint64_t Ticks; // ticks that moved the trace
    std::uint64_t Crossings;
    bool RanAway;
    TOscillatorModel Model;
    std::vector<std::uint8_t> Picture;
};

TRun Run(const TTraceCase& c) {
    TRun run{0, 0, false, {}, std::vector<std::uint8_t>(std::size_t{BytesPerLine} * Trace::Height)};
    TSimulation simulation{};
    ReadStartValues(simulation.Model, c.Values);
    if (simulation.Start()) {
        const TTraceRaster picture{run.Picture.data(), BytesPerLine};
        TQZ_ParaLine line;
        for (; run.Ticks < c.Ticks; ++run.Ticks) {
            const TTickOutcome outcome = simulation.Tick(line, picture);
            if (outcome == TTickOutcome::Runaway) {
                run.RanAway = true;
                break;
            }
            run.Crossings += outcome == TTickOutcome::Crossed ? 1 : 0;
        }
    }
    run.Model = simulation.Model;
    return run;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001B3;
    }
    return hash;
}

void PrintField(const char* name, const double (&pair)[2]) {
    std::printf("  %-3s %016llx %016llx  %s %s\n", name,
                static_cast<unsigned long long>(BitCast<std::uint64_t>(pair[0])),
                static_cast<unsigned long long>(BitCast<std::uint64_t>(pair[1])),
                RoundTripText(pair[0]).c_str(), RoundTripText(pair[1]).c_str());
}

bool WritePicture(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view argument = argc > 1 ? argv[1] : "";
    const std::vector<TTraceCase> cases = TraceCases();
    if (argument == "--cases") {
        for (const TTraceCase& c : cases) {
            std::printf("%llu %s\n", static_cast<unsigned long long>(c.Ticks),
                        StartValuesText(c.Values).c_str());
        }
        return 0;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TTraceCase& c = cases[i];
        const TRun run = Run(c);
        std::printf("%s\n  values %s\n  %llu ticks%s, %llu crossings, picture %016llx\n",
                    c.Name.c_str(), StartValuesText(c.Values).c_str(),
                    static_cast<unsigned long long>(run.Ticks), run.RanAway ? " (ran away)" : "",
                    static_cast<unsigned long long>(run.Crossings),
                    static_cast<unsigned long long>(Fnv1a(run.Picture)));
        const TOscillatorModel& m = run.Model;
        PrintField("X", m.X);
        PrintField("VX", m.VX);
        PrintField("Y", m.Y);
        PrintField("VY", m.VY);
        std::printf("  T   %016llx  %s\n",
                    static_cast<unsigned long long>(BitCast<std::uint64_t>(m.T)),
                    RoundTripText(m.T).c_str());
        if (!argument.empty()) {
            const std::string number = std::to_string(i + 1);
            const std::string path =
                std::string(argument) + (i + 1 < 10 ? "/0" : "/") + number + ".rgb";
            if (!WritePicture(path, run.Picture)) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
