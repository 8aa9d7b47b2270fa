// SPDX-License-Identifier: MIT
// The progress line of a long run: on a terminal only, and never with --quiet.
#include "tests/app/RenderProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A run of well over the second after which the progress shows, whatever the build and
// however fast the tick: the trace lines (to /dev/null) cost far more than the ticks.
QStringList LongRun(const QStringList& options) {
    return WithInitialValues(QStringList{"--trace", "--ticks", "3000000"} + options);
}

struct TTerminalRun {
    int Status = -1;
    std::string Err; // what the terminal showed
};

// Runs orbilux-render with its standard error on a pseudo-terminal.
TTerminalRun RunOnTerminal(const QStringList& arguments) {
    TTerminalRun run;
    int terminal = -1;
    int side = -1;
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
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
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(side);
    if (spawned != 0) {
        close(terminal);
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0) {
            run.Err.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break; // EIO once the program has closed its side
        }
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(RenderProgress, ALongRunShowsItsProgressOnATerminalAndClearsIt) {
    const TTerminalRun run = RunOnTerminal(LongRun({}));
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Err, HasSubstr("\rorbilux-render: "));
    EXPECT_THAT(run.Err, HasSubstr(" of 3000000 ticks ("));
    EXPECT_THAT(run.Err, EndsWith(" \r")) << "the line is blanked at the end";
}

TEST(RenderProgress, QuietOrNotOnATerminalShowsNoProgress) {
    EXPECT_THAT(RunOnTerminal(LongRun({"--quiet"})).Err, IsEmpty());
    const TRenderProcessResult piped =
        RunRender(LongRun({}), {.StandardOutputFile = "/dev/null", .WorkingFolder = {}});
    EXPECT_EQ(piped.Status, 0);
    EXPECT_THAT(piped.Err, IsEmpty());
}

} // namespace
