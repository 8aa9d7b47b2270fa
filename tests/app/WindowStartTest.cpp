// SPDX-License-Identifier: MIT
#include "app/WindowStart.h"

#include "tests/support/ProcessEventsUntil.h"
#include "tests/support/TErrorBoxRecorder.h"
#include "tests/support/TFakeCounter.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// The window the program opens for its command line.

namespace {

// These tests build the main window from a hand-filled TWindowCommandLine and look at its edit
// boxes and at the error boxes a recorder collects. One gives a picture's problem and no values,
// the other gives values and no problem.
TEST(WindowStart, APictureTheWindowCannotTakeOpensItWithItsOwnValuesAndSaysWhy) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TWindowCommandLine commandLine;
    commandLine.PictureProblem = "the picture 'plain.png' carries no start values (it was not "
                                 "written by Orbilux)";
    const std::unique_ptr<TMainForm> window = MakeMainWindow(commandLine, counter, {});
    // Read before the window is shown, so that a later change made along with the error box would
    // be noticed.
    const QString ownA1 = window->A1->text();
    window->show();
    EXPECT_TRUE(boxes.Boxes().empty()) << "not before the window is up";
    // The box appears only while events are processed, so the test has to run them until it is
    // there.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !boxes.Boxes().empty(); }));
    ASSERT_EQ(boxes.Boxes().size(), 1U);
    EXPECT_EQ(boxes.Boxes()[0].Text, QString::fromStdString(commandLine.PictureProblem));
    EXPECT_EQ(window->A1->text(), ownA1);
    EXPECT_FALSE(ownA1.isEmpty());
}

TEST(WindowStart, ValuesFromTheCommandLineGoIntoTheBoxes) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TWindowCommandLine commandLine;
    commandLine.StartValues = TStartValues{-1, 2.5, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0.1};
    const std::unique_ptr<TMainForm> window = MakeMainWindow(commandLine, counter, {","});
    EXPECT_EQ(window->A1->text(), "-1");
    // The comma passed to MakeMainWindow shows up as the decimal mark: 2.5 becomes '2,5'.
    EXPECT_EQ(window->B1->text(), "2,5");
    EXPECT_EQ(window->CV2->text(), "0,1");
    // Lets an error box that was merely queued appear before the recorder is checked for none.
    ProcessPendingEvents();
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
