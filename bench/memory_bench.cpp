// SPDX-License-Identifier: MIT
// What orbilux-render's big pictures cost in memory: the built program run as a user runs
// it, one process per picture, its peak resident memory (getrusage, as wait4 gives it for
// the process) beside the size of the picture's own buffer. The goals: a smooth picture
// peaks at most 1.2 times its buffer where the buffer is what costs (--scale 16), and the
// SVG's peak does not grow with the ticks (5 million ticks under 150 MB).
#include "core/StartValues.h"
#include "tests/support/TArgumentVector.h"
#include "tests/support/WindowStartValues.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

// The window's start values, whose trace comes to rest (the renderer runs it until its
// picture stops changing), and the same without friction, whose trace never does, so that
// every tick adds to the line.
const std::vector<std::string> WindowValues(WindowStartTexts.begin(), WindowStartTexts.end());
const std::vector<std::string> Frictionless = [] {
    std::vector<std::string> values = WindowValues;
    values[static_cast<std::size_t>(TStartValue::CV1)] = "0";
    values[static_cast<std::size_t>(TStartValue::CV2)] = "0";
    return values;
}();

// Runs the renderer with `arguments`, its output thrown away; its peak memory in MB, or a
// negative number when it failed.
double PeakMegabytes(const std::vector<std::string>& arguments) {
    std::vector<std::string> texts = {ORBILUX_RENDER_PROGRAM, "--quiet"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    const TArgumentVector argv(std::move(texts));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv.Program(), &actions, nullptr, argv.Data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6; // kibibytes on Linux
}

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.2f" : "%.1f", value);
    return text;
}

} // namespace

int main(int /*argc*/, char** argv) {
    // Beside the bench, not in a temporary folder that may be memory itself.
    const std::filesystem::path folder =
        std::filesystem::absolute(argv[0]).parent_path() / "memory-bench-files";
    std::filesystem::create_directories(folder);
    const auto file = [&folder](const char* name) { return (folder / name).string(); };

    // A goal is a most for peak / picture, a most for the peak, or the first SVG's peak
    // (the ticks may not make it grow beyond a tenth more).
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
        const std::vector<std::string>* Values;
        double PictureMegabytes = 0; // 0: no picture buffer
        double MostRatio = 0;
        double MostPeak = 0;
        bool AsFirstSvg = false;
    };
    const auto buffer = [](int scale, int bitsPerPixel) {
        return 800.0 * scale * 600.0 * scale * bitsPerPixel / 8 / 1e6;
    };
    const std::vector<TCase> cases = {
        {"--smooth --scale 16, window's values",
         {"--smooth", "--scale", "16"},
         &WindowValues,
         buffer(16, 32),
         1.2},
        {"--smooth --scale 16, 1M ticks",
         {"--ticks", "1000000", "--smooth", "--scale", "16"},
         &Frictionless,
         buffer(16, 32),
         1.2},
        {"--smooth --scale 8, window's values",
         {"--smooth", "--scale", "8"},
         &WindowValues,
         buffer(8, 32)},
        {"--smooth --scale 8, 1M ticks",
         {"--ticks", "1000000", "--smooth", "--scale", "8"},
         &Frictionless,
         buffer(8, 32)},
        {"--scale 16 (the exact grid), 1M ticks",
         {"--ticks", "1000000", "--scale", "16"},
         &Frictionless,
         buffer(16, 1)},
        {"--svg, 1M ticks", {"--ticks", "1000000", "--svg", file("trace.svg")}, &Frictionless},
        {"--svg, 5M ticks",
         {"--ticks", "5000000", "--svg", file("trace.svg")},
         &Frictionless,
         0,
         0,
         150},
        {"--svg, 20M ticks",
         {"--ticks", "20000000", "--svg", file("trace.svg")},
         &Frictionless,
         0,
         0,
         0,
         true},
        // The smooth line's peak does not grow with the ticks either.
        {"--smooth --scale 16, 10M ticks, CV 0",
         {"--ticks", "10000000", "--smooth", "--scale", "16"},
         &Frictionless,
         buffer(16, 32),
         1.2},
    };
    std::printf("orbilux-render's peak memory (getrusage of its process) beside its picture, "
                "in MB of 10^6 bytes\n");
    std::printf("%-40s %11s %9s %15s  %s\n", "picture", "picture MB", "peak MB", "peak / picture",
                "goal");
    int failed = 0;
    double firstSvgPeak = 0;
    for (const TCase& c : cases) {
        std::vector<std::string> arguments = c.Options;
        if (c.PictureMegabytes > 0) {
            arguments.insert(arguments.end(), {"--png", file("picture.png")});
        }
        arguments.insert(arguments.end(), c.Values->begin(), c.Values->end());
        const double peak = PeakMegabytes(arguments);
        if (peak < 0) {
            std::printf("%-40s failed\n", c.Name);
            ++failed;
            continue;
        }
        const double ratio = c.PictureMegabytes > 0 ? peak / c.PictureMegabytes : 0;
        firstSvgPeak = c.PictureMegabytes == 0 && firstSvgPeak == 0 ? peak : firstSvgPeak;
        std::string goal;
        if (c.MostRatio > 0) {
            goal = "at most " + Figure(c.MostRatio) + (ratio <= c.MostRatio ? ": met" : ": MISSED");
        } else if (c.MostPeak > 0) {
            goal =
                "under " + Figure(c.MostPeak) + " MB" + (peak < c.MostPeak ? ": met" : ": MISSED");
        } else if (c.AsFirstSvg) {
            goal =
                "as at 1M ticks" + std::string(peak <= 1.1 * firstSvgPeak ? ": met" : ": MISSED");
        }
        std::printf("%-40s %11s %9.1f %15s  %s\n", c.Name,
                    c.PictureMegabytes > 0 ? Figure(c.PictureMegabytes).c_str() : "-", peak,
                    c.PictureMegabytes > 0 ? Figure(ratio).c_str() : "-", goal.c_str());
    }
    std::filesystem::remove_all(folder);
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
