// SPDX-License-Identifier: MIT
#include "platform/RunApplication.h"

#include "core/Exceptions.h"
#include "tests/support/TErrorBoxRecorder.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class RunApplicationTest : public ::testing::Test {
protected:
    // The boxes shown, each as "caption|text".
    std::vector<QString> Shown() {
        std::vector<QString> shown;
        for (const TShownBox& box : boxes_.Boxes()) {
            shown.push_back(box.Caption + "|" + box.Text);
        }
        return shown;
    }

    TErrorBoxRecorder boxes_;
};

TEST_F(RunApplicationTest, RunsUntilTheMainWindowIsClosed) {
    QWidget* shownWindow = nullptr;
    const int status =
        RunApplication(QStringLiteral("Orbilux"), {"orbilux"}, [&](const TCommandLine&) {
            auto window = std::make_unique<QWidget>();
            shownWindow = window.get();
            QTimer::singleShot(0, window.get(), [w = window.get()] { w->close(); });
            return window;
        });
    EXPECT_EQ(status, 0);
    EXPECT_NE(shownWindow, nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Orbilux");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RunApplicationTest, AWindowThatCannotBeMadeIsReportedAndTheProgramEndsNormally) {
    EXPECT_EQ(
        RunApplication(QStringLiteral("Orbilux"), {"orbilux"},
                       [](const TCommandLine&) -> std::unique_ptr<QWidget> { throw EOverflow(); }),
        0);
    EXPECT_EQ(RunApplication(QStringLiteral("Orbilux"), {"orbilux"},
                             [](const TCommandLine&) -> std::unique_ptr<QWidget> { throw 42; }),
              0);
    const std::vector<QString> expected = {"Orbilux|Floating point overflow.", "Orbilux|"};
    EXPECT_EQ(Shown(), expected);
}

// The window is made with the values asked for; an answer or a bad command line makes no
// window, and each goes to its own stream with its status.
TEST_F(RunApplicationTest, TheCommandLineIsAnsweredBeforeAnyWindow) {
    struct TCase {
        QStringList Arguments;
        int Status = 0;
        const char* Output = ""; // the start of standard output
        const char* Error = "";  // the start of standard error
    };
    for (const TCase& run : std::initializer_list<TCase>{
             {{"orbilux", "--version"}, 0, "orbilux 1.0.0\n", ""},
             {{"orbilux", "--help"}, 0, "Usage: ", ""},
             {{"orbilux", "1", "2"}, 2, "", "orbilux: expected the twelve start values"},
             {{"orbilux", "--colour"}, 2, "", "orbilux: Unknown option 'colour'."},
         }) {
        SCOPED_TRACE(run.Arguments.join(' ').toStdString());
        bool made = false;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunApplication(QStringLiteral("Orbilux"), run.Arguments,
                                          [&](const TCommandLine&) -> std::unique_ptr<QWidget> {
                                              made = true;
                                              return nullptr;
                                          });
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, run.Status);
        EXPECT_FALSE(made);
        EXPECT_TRUE(output.starts_with(run.Output)) << output;
        EXPECT_TRUE(error.starts_with(run.Error)) << error;
        EXPECT_EQ(output.empty(), *run.Output == 0);
        EXPECT_EQ(error.empty(), *run.Error == 0);
    }

    std::optional<TStartValues> given;
    RunApplication(QStringLiteral("Orbilux"),
                   {"orbilux", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "-12"},
                   [&](const TCommandLine& commandLine) {
                       given = commandLine.StartValues;
                       auto window = std::make_unique<QWidget>();
                       QTimer::singleShot(0, window.get(), [w = window.get()] { w->close(); });
                       return window;
                   });
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ((*given)[11], -12);
}

} // namespace
