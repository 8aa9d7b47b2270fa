// SPDX-License-Identifier: MIT
// The window program's command line through the built program on a machine without a
// display: every answer and every refusal comes before any window is asked for.
#include <QProcess>
#include <QProcessEnvironment>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::StartsWith;

TEST(WindowProcess, TheCommandLineIsAnsweredWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    const struct {
        QStringList Arguments;
        int Status = 0;
        const char* Output = ""; // the start of standard output
        const char* Error = "";  // standard error's start
    } cases[] = {
        {{"1", "2", "3"}, 2, "", "orbilux: expected the twelve start values or one picture"},
        {{"--help-all"}, 0, "Usage: ", ""},
        {{"--help"}, 0, "Usage: ", ""},
        {{"--version"}, 0, "orbilux 1.0.0\n", ""},
        {{"--frobnicate"}, 2, "", "orbilux: Unknown option 'frobnicate'."},
        {{"-platform", "xcb", "1", "2"}, 2, "", "orbilux: expected the twelve start values"},
        {{"250", "250", "0", "1e300", "1", "0.3", "120", "40", "90", "30", "9.1", "0.3"},
         2,
         "",
         "orbilux: Angle1 is too large: an angle must lie within \u00B15.16e17 degrees.\n"},
        {{"/nonexistent.png"}, 2, "", "orbilux: cannot read '/nonexistent.png': No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORBILUX_WINDOW_PROGRAM), c.Arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.Status);
        EXPECT_THAT(process.readAllStandardOutput().toStdString(), StartsWith(c.Output));
        EXPECT_THAT(process.readAllStandardError().toStdString(), StartsWith(c.Error));
    }
}

} // namespace
