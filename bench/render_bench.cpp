// SPDX-License-Identifier: MIT
// What orbilux-render's pictures cost beside the window's exact one: a million ticks each,
// run through the command as a user runs it, picture written, best of five. Then the big
// smooth picture on one processor, on two and on all, beside the exact picture of the same
// ticks: the processors given by the affinity of the thread that runs the command, which
// the painting's threads take on.
#include "app/RenderCommand.h"
#include "core/TThreadPool.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sched.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Frictionless bodies: the trace never comes to rest, so every tick adds to the picture.
const std::vector<std::string> Values = {"300", "150", "0", "135", "1",     "0",
                                         "100", "50",  "0", "45",  "16.05", "0"};

double Seconds(std::vector<std::string> options, int rounds = 5) {
    options.insert(options.end(), Values.begin(), Values.end());
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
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

// Runs `run` on the first `count` processors this thread may use, then gives it back all.
template <class Run>
double OnProcessors(int count, Run&& run) {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof some, &some);
    const double seconds = run();
    sched_setaffinity(0, sizeof all, &all);
    return seconds;
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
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

    // The smooth line's big picture, painted in bands on every processor; on one it is one
    // band, the whole picture at once.
    const std::vector<std::string> big = {"--ticks", "10000000", "--quiet"};
    const auto withBig = [&big](std::vector<std::string> options) {
        options.insert(options.begin(), big.begin(), big.end());
        return options;
    };
    const std::vector<std::string> smooth =
        withBig({"--smooth", "--scale", "16", "--png", file("big.png")});
    const double bigExact = Seconds(withBig({"--png", file("big-exact.png")}), 3);
    const double one = OnProcessors(1, [&] { return Seconds(smooth, 1); });
    const double two = OnProcessors(2, [&] { return Seconds(smooth, 1); });
    const int processors = static_cast<int>(TThreadPool::DefaultThreads());
    const double every = Seconds(smooth, 1);
    std::printf("\norbilux-render --smooth --scale 16, 10000000 ticks, picture written\n");
    std::printf("%-34s %10s %10s %10s  %-22s %s\n", "picture", "seconds", "x exact", "x 1 proc",
                "goal", "");
    std::printf("%-34s %10.3f %10.2f\n", "exact 800 x 600 (best of 3)", bigExact, 1.0);
    std::printf("%-34s %10.3f %10.2f %10.2f\n", "smooth, 1 processor (one band)", one,
                one / bigExact, 1.0);
    std::printf("%-34s %10.3f %10.2f %10.2f  %-22s %s\n", "smooth, 2 processors", two,
                two / bigExact, one / two, "faster than on 1", Verdict(two < one));
    const std::string everyName = "smooth, " + std::to_string(processors) + " processors";
    std::printf("%-34s %10.3f %10.2f %10.2f  %-22s %s\n", everyName.c_str(), every,
                every / bigExact, one / every, ">= 8 x faster than 1", Verdict(one >= 8 * every));
    std::printf("%-34s %10s %10s %10s  %-22s %s\n", "", "", "", "", "<= 14 x exact",
                Verdict(every <= 14 * bigExact));
    return 0;
}
