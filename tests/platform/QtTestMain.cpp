// SPDX-License-Identifier: MIT
#include <QApplication>

#include <gtest/gtest.h>

// The widget tests need the one QApplication. They run on the offscreen platform unless
// told otherwise, so that no display is needed, not even to list the tests.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
