// SPDX-License-Identifier: MIT
// The window program's command line through the built program on a machine without a
// display: every answer and every refusal comes before any window is asked for, and the
// missing display is said in a line of the program's own.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::StartsWith;

// The built program is started once for each case, with the display variables taken out of its
// environment, and its exit code and both output streams are compared with the case. The cases run
// from no arguments at all, where the missing display is the error, through help, version and bad
// arguments, to pictures that cannot supply values. Each process gets a fresh copy of the
// environment, so a platform set for one case does not carry over to the next.
TEST(WindowProcess, TheCommandLineIsAnsweredWithoutADisplay) {
    QTemporaryDir folder;
    const QString plain = QDir(folder.path()).filePath("plain.png");
    QImage picture(8, 6, QImage::Format_RGB888);
    picture.fill(Qt::black);
    // The file has to be a readable picture for the last case to get past opening it and fail on
    // the missing values instead.
    ASSERT_TRUE(picture.save(plain));
    const struct {
        QStringList Arguments;
        int Status = 0;
        const char* Output = "";        // the start of standard output
        std::string Error;              // standard error's start
        const char* Platform = nullptr; // QT_QPA_PLATFORM, when set
    } cases[] = {
        {{},
         1,
         "",
         "orbilux: cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
        {{},
         1,
         "",
         "orbilux: cannot open the display: Could not find the Qt platform plugin \"nowhere\"",
         "nowhere"},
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
        {{plain},
         2,
         "",
         "orbilux: the picture '" + plain.toStdString() +
             "' carries no start values (it was not written by Orbilux)\n"},
    };
    for (const auto& c : cases) {
        // The platform is part of the trace because the first two cases both have no arguments.
        SCOPED_TRACE(c.Arguments.join(' ').toStdString() + (c.Platform ? c.Platform : ""));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            // QT_QPA_PLATFORM is removed too: a value inherited from whoever runs the tests would
            // change which display error appears.
            environment.remove(name);
        }
        if (c.Platform != nullptr) {
            environment.insert("QT_QPA_PLATFORM", c.Platform);
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORBILUX_WINDOW_PROGRAM), c.Arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        // Checked beside the exit code, which means nothing if the program crashed.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.Status);
        EXPECT_THAT(process.readAllStandardOutput().toStdString(), StartsWith(c.Output));
        const std::string error = process.readAllStandardError().toStdString();
        EXPECT_THAT(error, StartsWith(c.Error));
        // An expected text that ends its line is taken as the whole of standard error. The others
        // are just beginnings, such as the argument count's message, and more may follow them.
        if (c.Error.ends_with('\n')) {
            EXPECT_EQ(error, c.Error) << "one line of the program's own";
        }
    }
}

} // namespace
