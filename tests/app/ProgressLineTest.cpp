// SPDX-License-Identifier: MIT
// The progress line of a long run: shown after a second, rewritten a few times a second and
// cleared at the end; on a terminal only, and never with --quiet.
#include "app/ProgressLine.h"

#include "tests/app/RenderProcess.h"
#include "tests/support/TArgumentVector.h"
#include "tests/support/TFakeCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::StartsWith;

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
    line.Refresh();
    EXPECT_THAT(Written(), IsEmpty()) << "a quarter of a second between two writes";
    counter_.Set(125);
    line.Refresh();
    EXPECT_EQ(Written(), "\rorbilux-render: 12288 of 20000 ticks (61 %)");
    line.Finish();
    EXPECT_EQ(Written(), "\r" + std::string(43, ' ') + "\r");
    counter_.Set(500);
    line.Update(16384);
    line.Stage("writing 'x.png'");
    line.Finish();
    EXPECT_THAT(Written(), IsEmpty()) << "finished for good";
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

// The drawing and the writing after the ticks are part of the job: a job whose ticks end
// within its first second shows the line once the second has passed, and each stage shows
// at once, with the seconds so far, however recently the line was written.
TEST_F(ProgressLine, TheStagesAfterTheTicksKeepTheLineWithTheSeconds) {
    TProgressLine line(err_, true, 20000, counter_);
    counter_.Set(50);
    line.Update(20000);
    line.Stage("drawing and writing 'x.png'");
    line.Refresh();
    EXPECT_THAT(Written(), IsEmpty());
    counter_.Set(100);
    line.Refresh();
    const std::string drawing = "orbilux-render: 20000 ticks, drawing and writing 'x.png' (1 s)";
    EXPECT_EQ(Written(), "\r" + drawing);
    counter_.Set(124);
    line.Refresh();
    EXPECT_THAT(Written(), IsEmpty());
    counter_.Set(150);
    line.Refresh();
    EXPECT_THAT(Written(), IsEmpty()) << "the same text is not written again";
    counter_.Set(350);
    line.Refresh();
    EXPECT_EQ(Written(), "\rorbilux-render: 20000 ticks, drawing and writing 'x.png' (3 s)");
    counter_.Set(351);
    line.Stage("writing 'x.svg'");
    const std::string writing = "orbilux-render: 20000 ticks, writing 'x.svg' (3 s)";
    EXPECT_EQ(Written(), "\r" + writing + std::string(drawing.size() - writing.size(), ' '));
}

TEST_F(ProgressLine, ADisabledLineOrAMachineWithoutACounterShowsNothing) {
    {
        TProgressLine disabled(err_, false, 100, counter_);
        counter_.Set(1000);
        disabled.Update(50);
        disabled.Stage("writing 'x.png'");
        disabled.Refresh();
    }
    TFakeCounter none(0);
    {
        TProgressLine noCounter(err_, true, 100, none);
        none.Set(1'000'000);
        noCounter.Update(50);
    }
    EXPECT_THAT(Written(), IsEmpty());
}

// The built program with its standard error on a pseudo-terminal, and its standard output
// on a pipe or on the terminal too. The program waits in a write that is not read, so a test
// can hold it at a point of its job for as long as it needs, whatever the machine's speed.
struct TTerminalSetup {
    bool OutputOnTerminal = false;
    // Neither output is read for this long at first: the program's clock passes it before
    // the program gets past its next write.
    std::chrono::milliseconds ReadNothingFor{0};
    // The pipe of standard output is read only once this holds for what the terminal has
    // shown; the terminal is read all along.
    std::function<bool(const std::string& terminal)> ReadOutputOnce = [](const std::string&) {
        return true;
    };
};

struct TTerminalRun {
    int Status = -1;
    std::string Terminal; // what the terminal showed
    std::string Out;      // standard output, on a pipe
};

TTerminalRun RunOnTerminal(const QStringList& arguments, const TTerminalSetup& setup) {
    TTerminalRun run;
    int terminal = -1;
    int side = -1;
    int out[2] = {-1, -1};
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "no pseudo-terminal or pipe";
        return run;
    }
    fcntl(out[0], F_SETPIPE_SZ, 4096); // the smallest pipe: the program waits early
    std::vector<std::string> texts{ORBILUX_RENDER_PROGRAM};
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    const TArgumentVector argv(std::move(texts));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, setup.OutputOnTerminal ? side : out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv.Program(), &actions, nullptr, argv.Data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(side);
    close(out[1]);
    if (spawned != 0) {
        close(terminal);
        close(out[0]);
        ADD_FAILURE() << "cannot start " << argv.Program();
        return run;
    }
    std::this_thread::sleep_for(setup.ReadNothingFor);
    // Both read to their ends: EOF on the pipe, EIO on the terminal once the program ended.
    pollfd ends[2] = {{terminal, POLLIN, 0}, {out[0], POLLIN, 0}};
    std::string* outputs[2] = {&run.Terminal, &run.Out};
    bool readingOut = false;
    char buffer[4096];
    while (ends[0].fd >= 0 || ends[1].fd >= 0) {
        // Once the terminal has ended, nothing more can be waited for there.
        readingOut = readingOut || ends[0].fd < 0 || setup.ReadOutputOnce(run.Terminal);
        const nfds_t watched = readingOut || ends[1].fd < 0 ? 2 : 1;
        if (poll(ends, watched, -1) < 0 && errno != EINTR) {
            ADD_FAILURE() << "poll failed";
            break;
        }
        for (nfds_t i = 0; i < watched; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                outputs[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(ends[i].fd);
                ends[i].fd = -1;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Holds standard output until the terminal shows `text`.
std::function<bool(const std::string&)> Shown(const std::string& text) {
    return [text](const std::string& terminal) { return terminal.find(text) != std::string::npos; };
}

constexpr std::chrono::milliseconds OverASecond{1200};

// A run whose trace lines fill the pipe long before its end: it waits for the test.
QStringList TracedRun(const QStringList& options) {
    return WithInitialValues(QStringList{"--trace", "--ticks", "50000"} + options);
}

TEST(ProgressLineOnATerminal, ALongRunShowsItsTicksAndClearsTheLine) {
    const TTerminalRun run =
        RunOnTerminal(TracedRun({}), {.ReadOutputOnce = Shown(" of 50000 ticks (")});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Terminal, StartsWith("\rorbilux-render: "));
    EXPECT_THAT(run.Terminal, EndsWith(" \r")) << "the line is blanked at the end";
    EXPECT_THAT(run.Out, HasSubstr("\nticks: 50000\n"));
}

// A job of few ticks whose picture is written to a pipe that is not read: the line shows
// while it writes, and is blanked before the summary.
TEST(ProgressLineOnATerminal, TheLineGoesOnWhileThePictureIsWritten) {
    const std::string writing =
        "\rorbilux-render: 20000 ticks, drawing and writing standard output (";
    const TTerminalRun run =
        RunOnTerminal(WithInitialValues({"--ticks", "20000", "--scale", "4", "--png", "-"}),
                      {.ReadOutputOnce = Shown(writing)});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Out, StartsWith("\x89PNG"));
    EXPECT_THAT(run.Terminal, StartsWith(writing));
    EXPECT_THAT(run.Terminal, MatchesRegex(".* \r\r?ticks: 20000\r\n.*"))
        << "blanked before the summary";
}

TEST(ProgressLineOnATerminal, QuietOrTraceLinesOnTheTerminalOrNoTerminalShowNoLine) {
    // The program has run for over a second when it goes on, and would show the line then.
    const TTerminalRun quiet =
        RunOnTerminal(TracedRun({"--quiet"}), {.ReadNothingFor = OverASecond});
    EXPECT_EQ(quiet.Status, 0);
    EXPECT_THAT(quiet.Terminal, IsEmpty());
    const TTerminalRun traced =
        RunOnTerminal(TracedRun({}), {.OutputOnTerminal = true, .ReadNothingFor = OverASecond});
    EXPECT_EQ(traced.Status, 0);
    EXPECT_THAT(traced.Terminal, HasSubstr("\r\nticks: 50000\r\n"));
    EXPECT_THAT(traced.Terminal, Not(HasSubstr("orbilux-render"))) << "among the trace lines";
    const TRenderProcessResult piped = RunRender(
        TracedRun({}),
        {.StandardOutputFile = "/dev/null", .WorkingFolder = {}, .StandardInputFile = {}});
    EXPECT_EQ(piped.Status, 0);
    EXPECT_THAT(piped.Err, IsEmpty());
}

} // namespace
