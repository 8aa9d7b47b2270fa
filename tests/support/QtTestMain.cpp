// SPDX-License-Identifier: MIT
#include "tests/support/OffscreenPlatform.h"

#include <QApplication>

#include <gtest/gtest.h>

// The widget tests need the one QApplication; on the offscreen platform no display is
// needed, not even to list the tests.
int main(int argc, char** argv) {
    UseOffscreenPlatformUnlessChosen();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
