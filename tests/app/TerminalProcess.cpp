// SPDX-License-Identifier: MIT
#include "tests/app/TerminalProcess.h"

#include "tests/support/TArgumentVector.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Runs the built program with its standard error on a pseudo-terminal and, as the setup asks, its
// input and output there too; output otherwise goes to a pipe. After the start the parent closes
// its copies of the child's ends, then one poll loop gathers the terminal into Terminal and the
// pipe into Out. The pipe can be left unread until ReadOutputOnce accepts what the terminal has
// shown, so a program that writes much has to wait. The exit status is collected last and is -1 if
// a signal ended the program.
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
    if (setup.InputOnTerminal) {
        posix_spawn_file_actions_adddup2(&actions, side, 0);
    }
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv.Program(), &actions, nullptr, argv.Data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held these ends open, neither stream would come to its end and the loop
    // below would wait for good.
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
        // The pipe, at index 1, is left out of the poll until it may be read; otherwise its unread
        // data would wake the loop again and again.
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
                // poll passes over negative descriptors, so a closed end can keep its place in the
                // array.
                ends[i].fd = -1;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
