// SPDX-License-Identifier: MIT
// The progress line of a long run: shown after a second, rewritten a few times a second and
// cleared at the end; on a terminal only, and never with --quiet.
#include "app/ProgressLine.h"

#include "tests/app/RenderProcess.h"
#include "tests/support/TFakeCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The fake counter counts hundredths of a second.
class ProgressLine : public ::testing::Test {
protected:
    // What the line wrote since the last call.
    std::string Written() {
        std::string text = err_.str();
        err_.str({});
        return text;
    }

    TFakeCounter counter_{100};
    std::ostringstream err_;
};

TEST_F(ProgressLine, ShowsAfterASecondAndIsRewrittenEveryQuarterSecond) {
    TProgressLine line(err_, true, 20000, counter_);
    counter_.Set(99);
    line.Update(4096);
    EXPECT_THAT(Written(), IsEmpty()) << "quiet for the first second";
    counter_.Set(100);
    line.Update(8192);
    EXPECT_EQ(Written(), "\rorbilux-render: 8192 of 20000 ticks (40 %)");
    counter_.Set(124);
    line.Update(12288);
    EXPECT_THAT(Written(), IsEmpty()) << "a quarter of a second between two writes";
    counter_.Set(125);
    line.Update(16384);
    EXPECT_EQ(Written(), "\rorbilux-render: 16384 of 20000 ticks (81 %)");
    line.Clear();
    EXPECT_EQ(Written(), "\r" + std::string(43, ' ') + "\r");
    line.Clear();
    EXPECT_THAT(Written(), IsEmpty()) << "cleared once";
}

TEST_F(ProgressLine, WithoutATickCountShowsTheTicksAndBlanksTheRestOfALongerLine) {
    {
        TProgressLine line(err_, true, std::nullopt, counter_);
        counter_.Set(100);
        line.Update(123456);
        EXPECT_EQ(Written(), "\rorbilux-render: 123456 ticks");
        counter_.Set(200);
        line.Update(8192);
        EXPECT_EQ(Written(), "\rorbilux-render: 8192 ticks  ");
    }
    EXPECT_EQ(Written(), "\r" + std::string(26, ' ') + "\r") << "cleared when it ends";
}

TEST_F(ProgressLine, ADisabledLineOrAMachineWithoutACounterShowsNothing) {
    {
        TProgressLine disabled(err_, false, 100, counter_);
        counter_.Set(1000);
        disabled.Update(50);
        disabled.Clear();
    }
    TFakeCounter none(0);
    {
        TProgressLine noCounter(err_, true, 100, none);
        none.Set(1'000'000);
        noCounter.Update(50);
    }
    EXPECT_THAT(Written(), IsEmpty());
}

// The built program with its standard error on a pseudo-terminal and its standard output on
// a pipe, which the test leaves unread for a while.
struct TTerminalRun {
    int Status = -1;
    std::string Err; // what the terminal showed
};

// A run whose trace lines fill the pipe long before its end: it waits for the test.
QStringList TracedRun(const QStringList& options) {
    return WithInitialValues(QStringList{"--trace", "--ticks", "50000"} + options);
}

// Runs orbilux-render with standard error on a terminal. Its trace lines on standard output
// are left unread for `hold`: the program waits in its write that long, so when it goes on
// its clock has passed at least `hold` since it started, whatever the machine's speed.
TTerminalRun RunOnTerminal(const QStringList& arguments, std::chrono::milliseconds hold) {
    TTerminalRun run;
    int terminal = -1;
    int side = -1;
    int trace[2] = {-1, -1};
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0 || pipe(trace) != 0) {
        ADD_FAILURE() << "no pseudo-terminal or pipe";
        return run;
    }
    fcntl(trace[0], F_SETPIPE_SZ, 4096); // the smallest pipe: the program waits early
    std::vector<std::string> texts{ORBILUX_RENDER_PROGRAM};
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, trace[1], 1);
    posix_spawn_file_actions_adddup2(&actions, side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, trace[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(side);
    close(trace[1]);
    if (spawned != 0) {
        close(terminal);
        close(trace[0]);
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    std::this_thread::sleep_for(hold);
    // Both read to their ends: the trace to let the program go on, the terminal for the test.
    pollfd ends[2] = {{trace[0], POLLIN, 0}, {terminal, POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (pollfd& end : ends) {
            if (end.fd < 0 || end.revents == 0) {
                continue;
            }
            const ssize_t got = read(end.fd, buffer, sizeof buffer);
            if (got > 0) {
                if (end.fd == terminal) {
                    run.Err.append(buffer, static_cast<std::size_t>(got));
                }
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else { // the end of the pipe, or EIO once the program has closed the terminal
                close(end.fd);
                end.fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

constexpr std::chrono::milliseconds OverASecond{1200};

TEST(ProgressLineOnATerminal, ALongRunShowsItsProgressAndClearsIt) {
    const TTerminalRun run = RunOnTerminal(TracedRun({}), OverASecond);
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Err, HasSubstr("\rorbilux-render: "));
    EXPECT_THAT(run.Err, HasSubstr(" of 50000 ticks ("));
    EXPECT_THAT(run.Err, EndsWith(" \r")) << "the line is blanked at the end";
}

TEST(ProgressLineOnATerminal, QuietOrNotOnATerminalShowsNoProgress) {
    EXPECT_THAT(RunOnTerminal(TracedRun({"--quiet"}), OverASecond).Err, IsEmpty());
    const TRenderProcessResult piped =
        RunRender(TracedRun({}), {.StandardOutputFile = "/dev/null", .WorkingFolder = {}});
    EXPECT_EQ(piped.Status, 0);
    EXPECT_THAT(piped.Err, IsEmpty());
}

} // namespace
