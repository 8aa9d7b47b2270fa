// SPDX-License-Identifier: MIT
#include "platform/RunApplication.h"

#include "core/Exceptions.h"
#include "tests/support/TErrorBoxRecorder.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the application function with different window factories and checks its exit status and the
// error boxes it raises. The fixture's recorder collects the boxes during a test, and Shown()
// flattens them to strings that compare in one step.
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
    const int status = RunApplication(QStringLiteral("Orbilux"), [&] {
        auto window = std::make_unique<QWidget>();
        shownWindow = window.get();
        // The zero timer fires only once an event loop runs, so the close comes after the factory
        // has returned. With the window as context, the timer is dropped if the window dies first.
        QTimer::singleShot(0, window.get(), [w = window.get()] { w->close(); });
        return window;
    });
    EXPECT_EQ(status, 0);
    // Only compared with null: the factory gave the window's ownership away.
    EXPECT_NE(shownWindow, nullptr);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Orbilux");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RunApplicationTest, AWindowThatCannotBeMadeIsReportedAndTheProgramEndsNormally) {
    EXPECT_EQ(RunApplication(QStringLiteral("Orbilux"),
                             []() -> std::unique_ptr<QWidget> { throw EOverflow(); }),
              0);
    EXPECT_EQ(
        RunApplication(QStringLiteral("Orbilux"), []() -> std::unique_ptr<QWidget> { throw 42; }),
        0);
    // The thrown 42 carries no message, hence the empty text after the bar.
    const std::vector<QString> expected = {"Orbilux|Floating point overflow.", "Orbilux|"};
    EXPECT_EQ(Shown(), expected);
}

} // namespace
