// SPDX-License-Identifier: MIT
// A terminal can neither show a picture nor give one: orbilux-render, through the built
// program on a pseudo-terminal, refuses either in one line, with status 2, before any run.
#include "tests/app/RenderProcess.h"
#include "tests/app/TerminalProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RenderTerminal, APictureIsNeitherWrittenOntoNorReadFromATerminal) {
    const struct {
        QStringList Arguments;
        bool InputOnTerminal; // else standard output is the terminal
        std::string Says;
    } cases[] = {
        {WithInitialValues({"--ticks", "10", "--png", "-"}), false,
         "standard output is a terminal, which cannot show a picture; send it to a file or "
         "through a pipe"},
        {WithInitialValues({"--ticks", "10", "--png", "/dev/stdout"}), false,
         "'/dev/stdout' is a terminal, which cannot show a picture; send it to a file or "
         "through a pipe"},
        {WithInitialValues({"--ticks", "10", "--film", "-"}), false,
         "standard output is a terminal, which cannot show a film; send it to a file or "
         "through a pipe"},
        {{"--values-from", "-"},
         true,
         "standard input is a terminal, not a picture; give the picture through a pipe or by "
         "its name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TTerminalRun run = RunOnTerminal(c.Arguments, {.OutputOnTerminal = !c.InputOnTerminal,
                                                             .InputOnTerminal = c.InputOnTerminal});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Terminal, "orbilux-render: " + c.Says + "\r\n");
        EXPECT_EQ(run.Out, "");
    }
}

} // namespace
