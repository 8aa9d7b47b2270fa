// SPDX-License-Identifier: MIT
#include "platform/TImage.h"

#include "platform/TPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A checkerboard of single pixels: any smoothing or shift shows at once.
void PaintCheckerboard(TPicture& picture) {
    for (int x = 0; x < picture.Width(); ++x) {
        for (int y = 0; y < picture.Height(); ++y) {
            picture.SetPixel(x, y, (x + y) % 2 == 0 ? clWhite : clBlack);
        }
    }
}

TEST(TImage, HoldsNoContentBeforeTheFirstDraw) {
    const TImage image;
    EXPECT_TRUE(image.Content().isNull());
}

TEST(TImage, FirstDrawGivesContentOfTheControlsSizeEqualToThePicture) {
    TImage image;
    image.resize(800, 600);
    TPicture picture(800, 600);
    PaintCheckerboard(picture);
    picture.SetPixel(0, 0, clBlack);
    picture.SetPixel(799, 599, clBlack);

    image.Draw(0, 0, picture);

    EXPECT_EQ(image.Content().size(), QSize(800, 600));
    EXPECT_EQ(image.Content(), picture.Image());
}

struct TDrawCase {
    const char* Name;
    QPoint At;
};

void PrintTo(const TDrawCase& draw, std::ostream* out) {
    *out << draw.Name;
}

class TImageDraw : public testing::TestWithParam<TDrawCase> {};

// The oracle is Qt's own drawing of the picture onto a fresh white content.
TEST_P(TImageDraw, CopiesThePartOfThePictureThatFallsOnTheContent) {
    TImage image;
    image.resize(800, 600);
    TPicture picture(64, 48);
    PaintCheckerboard(picture);
    picture.SetPixel(0, 0, 0x0000FF);   // marks the top-left corner
    picture.SetPixel(63, 47, 0xFF0000); // and the bottom-right one

    image.Draw(GetParam().At.x(), GetParam().At.y(), picture);

    QImage expected(800, 600, QImage::Format_RGB888);
    expected.fill(Qt::white);
    QPainter(&expected).drawImage(GetParam().At, picture.Image());
    EXPECT_EQ(image.Content(), expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, TImageDraw,
                         testing::Values(TDrawCase{"Origin", {0, 0}}, TDrawCase{"Inside", {10, 20}},
                                         TDrawCase{"OverTheTopLeft", {-30, -40}},
                                         TDrawCase{"OverTheBottomRight", {790, 590}},
                                         TDrawCase{"JustOutsideRight", {800, 0}},
                                         TDrawCase{"JustOutsideBelow", {0, 600}},
                                         TDrawCase{"JustOutsideLeft", {-64, 0}},
                                         TDrawCase{"FarOutside", {INT_MAX, INT_MIN}}),
                         [](const testing::TestParamInfo<TDrawCase>& info) {
                             return info.param.Name;
                         });

TEST(TImage, ContentKeepsItsFirstSizeAndLaterDrawsReplaceIt) {
    TImage image;
    image.resize(800, 600);
    TPicture picture(800, 600);
    PaintCheckerboard(picture);
    image.Draw(0, 0, picture);

    image.resize(1000, 700);
    picture.SetPixel(0, 0, clBlack);
    picture.SetPixel(1, 0, clWhite);
    image.Draw(0, 0, picture);

    EXPECT_EQ(image.Content(), picture.Image());
}

TEST(TImage, PaintsNothingBeforeTheFirstDrawAndTheContentAfterIt) {
    QWidget parent;
    parent.resize(900, 700);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::red);
    parent.setPalette(palette);
    TImage image(&parent);
    image.setGeometry(0, 0, 800, 600);

    QImage shown(900, 700, QImage::Format_RGB32);
    parent.render(&shown);
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(799, 599), qRgb(255, 0, 0));

    TPicture picture(800, 600);
    PaintCheckerboard(picture);
    image.Draw(0, 0, picture);
    parent.render(&shown);
    EXPECT_EQ(shown.copy(0, 0, 800, 600).convertToFormat(QImage::Format_RGB888), picture.Image());
    EXPECT_EQ(shown.pixel(800, 600), qRgb(255, 0, 0));
}

// At a device pixel ratio of 2 every content pixel must become a 2 by 2 block of exactly
// its colour: no smoothing.
TEST(TImage, PaintsCrispAtAHigherPixelRatio) {
    TImage image;
    image.resize(64, 48);
    TPicture picture(64, 48);
    PaintCheckerboard(picture);
    image.Draw(0, 0, picture);

    QImage shown(128, 96, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    image.render(&shown);

    for (int x = 0; x < 128; ++x) {
        for (int y = 0; y < 96; ++y) {
            ASSERT_EQ(QColor(shown.pixel(x, y)), QColor(picture.Image().pixel(x / 2, y / 2)))
                << "device pixel " << x << ", " << y;
        }
    }
}

// At any ratio each content pixel becomes a square of whole device pixels, as many across
// as the ratio allows, of exactly its colour: lines stay even at 1.5 (one device pixel) and
// at 2.5 (two), where a scaled copy would alternate one and two or smooth them.
TEST(TImage, PaintsEachPixelAsAWholeSquareOfDevicePixelsAtAnyRatio) {
    struct TCase {
        qreal Ratio;
        int Across;
    };
    EXPECT_EQ(TImage::DevicePixelsPerPixel(1.9999999), 2) << "a ratio computed a hair short";
    for (const TCase& device :
         std::initializer_list<TCase>{{1, 1}, {1.25, 1}, {1.5, 1}, {2, 2}, {2.5, 2}, {3, 3}}) {
        SCOPED_TRACE(device.Ratio);
        EXPECT_EQ(TImage::DevicePixelsPerPixel(device.Ratio), device.Across);
        TImage image;
        image.resize(64, 48);
        TPicture picture(64, 48);
        PaintCheckerboard(picture);
        image.Draw(0, 0, picture);

        QImage shown(static_cast<int>(64 * device.Ratio) + 1,
                     static_cast<int>(48 * device.Ratio) + 1, QImage::Format_RGB32);
        shown.setDevicePixelRatio(device.Ratio);
        image.render(&shown);
        for (int x = 0; x < 64 * device.Across; ++x) {
            for (int y = 0; y < 48 * device.Across; ++y) {
                ASSERT_EQ(QColor(shown.pixel(x, y)),
                          QColor(picture.Image().pixel(x / device.Across, y / device.Across)))
                    << "device pixel " << x << ", " << y;
            }
        }
    }
}

// The control takes the size, in its own pixels, that shows the content as above.
TEST(TImage, TakesTheSizeThatShowsItsContentInWholeDevicePixels) {
    TImage image;
    image.SetContentSize({800, 600});
    EXPECT_EQ(image.size(), QSize(800, 600)) << "at the ratio of 1 offscreen";
    EXPECT_EQ(image.minimumSize(), image.maximumSize());
    TPicture picture(800, 600);
    image.Draw(0, 0, picture);
    EXPECT_EQ(image.Content().size(), QSize(800, 600));
}

// Zoomed in, each content pixel is a square of a whole multiple of the device pixels it
// takes at actual size, of exactly its colour; a fraction above 1 is taken down to a whole
// zoom. Zoomed out, the content is averaged down, so that a checkerboard turns grey.
TEST(TImage, ZoomsInCrispByWholeStepsAndOutSmoothly) {
    struct TCase {
        qreal Ratio;
        double Zoom;
        int Across; // device pixels per content pixel
    };
    for (const TCase& zoom : std::initializer_list<TCase>{
             {1, 2, 2}, {1, 3.7, 3}, {1.5, 3, 3}, {2, 2, 4}, {2.5, 2, 4}}) {
        SCOPED_TRACE(testing::Message() << zoom.Ratio << " at " << zoom.Zoom);
        TImage image;
        image.SetContentSize({64, 48});
        image.SetZoom(zoom.Zoom);
        EXPECT_EQ(image.size(),
                  QSize(64, 48) * zoom.Across / TImage::DevicePixelsPerPixel(zoom.Ratio))
            << "at the ratio of 1 offscreen";
        TPicture picture(64, 48);
        PaintCheckerboard(picture);
        picture.SetPixel(63, 47, 0xFF0000);
        image.Draw(0, 0, picture);
        QImage shown(static_cast<int>(64 * zoom.Across * zoom.Ratio),
                     static_cast<int>(48 * zoom.Across * zoom.Ratio), QImage::Format_RGB32);
        shown.setDevicePixelRatio(zoom.Ratio);
        image.render(&shown);
        for (int x = 0; x < 64 * zoom.Across; ++x) {
            for (int y = 0; y < 48 * zoom.Across; ++y) {
                ASSERT_EQ(QColor(shown.pixel(x, y)),
                          QColor(picture.Image().pixel(x / zoom.Across, y / zoom.Across)))
                    << "device pixel " << x << ", " << y;
            }
        }
    }

    TImage image;
    image.SetContentSize({64, 48});
    image.SetZoom(0.5);
    EXPECT_EQ(image.size(), QSize(32, 24));
    TPicture picture(64, 48);
    PaintCheckerboard(picture);
    image.Draw(0, 0, picture);
    QImage shown(32, 24, QImage::Format_RGB32);
    image.render(&shown);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB888),
              picture.Image().scaled(32, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    EXPECT_NEAR(qGray(shown.pixel(10, 10)), 128, 1) << "the checkerboard averaged";
}

} // namespace
