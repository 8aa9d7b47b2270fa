// SPDX-License-Identifier: MIT
// What orbilux-render's pictures cost beside the window's exact one: a million ticks each,
// run through the command as a user runs it, picture written, best of five.
#include "app/RenderCommand.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Frictionless bodies: the trace never comes to rest, so every tick adds to the picture.
const std::vector<std::string> Values = {"300", "150", "0", "135", "1",     "0",
                                         "100", "50",  "0", "45",  "16.05", "0"};

double Seconds(std::vector<std::string> options) {
    options.insert(options.end(), Values.begin(), Values.end());
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        std::ostringstream out;
        std::ostringstream err;
        const auto start = std::chrono::steady_clock::now();
        if (RenderMain(options, out, err) != 0) {
            std::fprintf(stderr, "failed: %s", err.str().c_str());
            return 0;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main() {
    const QTemporaryDir folder;
    const auto file = [&folder](const char* name) {
        return QDir(folder.path()).filePath(name).toStdString();
    };
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
    };
    const std::vector<TCase> cases = {
        {"exact 800 x 600 (the window's)", {"--png", file("exact.png")}},
        {"--scale 4 (3200 x 2400)", {"--scale", "4", "--png", file("scaled.png")}},
        {"--smooth (800 x 600)", {"--smooth", "--png", file("smooth.png")}},
        {"--smooth --scale 4", {"--smooth", "--scale", "4", "--png", file("smooth4.png")}},
        {"--svg", {"--svg", file("trace.svg")}},
    };
    std::printf("orbilux-render, 1000000 ticks, picture written (best of 5)\n");
    std::printf("%-34s %10s %10s\n", "picture", "seconds", "x exact");
    double exact = 0;
    for (const TCase& c : cases) {
        std::vector<std::string> options = {"--ticks", "1000000", "--quiet"};
        options.insert(options.end(), c.Options.begin(), c.Options.end());
        const double seconds = Seconds(options);
        exact = exact == 0 ? seconds : exact;
        std::printf("%-34s %10.3f %10.2f\n", c.Name, seconds, seconds / exact);
    }
    return 0;
}
