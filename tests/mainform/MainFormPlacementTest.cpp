// SPDX-License-Identifier: MIT
#include "tests/mainform/MainFormOutward.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

// The window's place on the screen.

namespace {

TEST(MainFormPlacement, CentresTheFrameButKeepsItsTopLeftOnTheScreen) {
    struct TCase {
        const char* What = "";
        QRect Frame;
        QRect Available;
        QPoint TopLeft;
    };
    // The spare room is halved and added to the corner of the available area: (1920 - 738) / 2 =
    // 591 and (1080 - 554) / 2 = 263, or 30 + (1050 - 554) / 2 = 278 under the panel. Where the
    // frame is larger, the corner itself is taken, as 0 for a height of 791 on 768. On the left
    // screen x is -1280 + 271 = -1009.
    for (const TCase& placed : std::initializer_list<TCase>{
             {"fits", {0, 0, 738, 554}, {0, 0, 1920, 1080}, {591, 263}},
             {"a panel at the top", {0, 0, 738, 554}, {0, 30, 1920, 1050}, {591, 278}},
             {"taller than the screen (1366x768 at 1.5)",
              {0, 0, 1095, 791},
              {0, 0, 1366, 768},
              {135, 0}},
             {"wider and taller", {0, 0, 2000, 1200}, {100, 20, 1366, 768}, {100, 20}},
             {"a second screen to the left",
              {0, 0, 738, 554},
              {-1280, 0, 1280, 1024},
              {-1009, 235}},
         }) {
        EXPECT_EQ(CentredWithinScreen(placed.Frame, placed.Available), placed.TopLeft)
            << placed.What;
    }
}

TEST(MainFormPlacement, AWindowLargerThanTheScreenShrinksToItWithItsTitleBarOnIt) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TMainForm form(counter, TFormatSettings{});
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Made too large before it is shown, so that showing it has to correct both size and place.
    form.resize(available.size() + QSize(300, 200));
    form.show();
    EXPECT_EQ(form.frameGeometry().topLeft(), available.topLeft());
    EXPECT_TRUE(available.contains(form.frameGeometry())) << "and the rest of it is too";
}

// As Qt's -qwindowgeometry asks, past the widget: a window of that size could not be
// painted.
TEST(MainFormPlacement, AWindowAskedToBeLargerThanTheScreensIsHeldToThem) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TMainForm form(counter, TFormatSettings{});
    form.show();
    // The native window exists only once the form is shown. Resizing it directly goes round the
    // widget, which learns of the size when the events are processed.
    form.windowHandle()->resize(99999, 99999);
    QCoreApplication::processEvents();
    // The virtual size spans all the screens of the desktop, not just the primary one.
    const QSize screens = QGuiApplication::primaryScreen()->availableVirtualSize();
    EXPECT_LE(form.width(), screens.width());
    EXPECT_LE(form.height(), screens.height());
    EXPECT_EQ(form.ClientArea->size(), form.size());
    EXPECT_FALSE(form.grab().isNull());
}

} // namespace
