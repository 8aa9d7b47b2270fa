// SPDX-License-Identifier: MIT
#include "platform/TPicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>

namespace {

// An 800 by 600 picture as the trace starts it: every pixel written black.
class TBlackPicture : public TPicture {
public:
    TBlackPicture() : TPicture(800, 600) {
        for (int x = 0; x < 800; ++x) {
            for (int y = 0; y < 600; ++y) {
                SetPixel(x, y, clBlack);
            }
        }
    }
};

QImage BlackImage() {
    QImage image(800, 600, QImage::Format_RGB888);
    image.fill(Qt::black);
    return image;
}

TEST(TPicture, IsA24BitImageOfTheGivenSize) {
    const TPicture picture(800, 600);
    EXPECT_EQ(picture.Width(), 800);
    EXPECT_EQ(picture.Height(), 600);
    EXPECT_EQ(picture.Image().size(), QSize(800, 600));
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB888);
    EXPECT_GE(picture.BytesPerLine(), 3 * 800);
}

struct TPixelCase {
    int X;
    int Y;
    bool Inside;
};

void PrintTo(const TPixelCase& pixel, std::ostream* out) {
    *out << "(" << pixel.X << ", " << pixel.Y << ")";
}

class TPictureWrite : public testing::TestWithParam<TPixelCase> {};

TEST_P(TPictureWrite, DrawsExactlyThePixelInsideAndNothingOutside) {
    const TPixelCase pixel = GetParam();
    TBlackPicture picture;
    picture.SetPixel(pixel.X, pixel.Y, clWhite);

    QImage expected = BlackImage();
    if (pixel.Inside) {
        expected.setPixel(pixel.X, pixel.Y, qRgb(255, 255, 255));
        EXPECT_EQ(picture.Pixel(pixel.X, pixel.Y), clWhite);
    } else {
        EXPECT_EQ(picture.Pixel(pixel.X, pixel.Y), clBlack);
    }
    EXPECT_EQ(picture.Image(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, TPictureWrite,
    testing::Values(TPixelCase{0, 0, true}, TPixelCase{799, 0, true}, TPixelCase{0, 599, true},
                    TPixelCase{799, 599, true}, TPixelCase{400, 300, true},
                    TPixelCase{-1, 0, false}, TPixelCase{0, -1, false}, TPixelCase{800, 0, false},
                    TPixelCase{0, 600, false}, TPixelCase{800, 600, false},
                    TPixelCase{-1, 599, false}, TPixelCase{799, 600, false},
                    TPixelCase{INT_MIN, INT_MIN, false}, TPixelCase{INT_MAX, 300, false},
                    TPixelCase{400, INT_MAX, false}, TPixelCase{INT_MIN, 300, false}));

TEST(TPicture, WritingAPixelTwiceLeavesItAsAfterTheFirstWrite) {
    TBlackPicture picture;
    picture.SetPixel(123, 456, clWhite);
    const QImage once = picture.Image().copy();
    picture.SetPixel(123, 456, clWhite);
    EXPECT_EQ(picture.Image(), once);
}

TEST(TPicture, BlackOverWhiteErasesThePixel) {
    TBlackPicture picture;
    picture.SetPixel(5, 7, clWhite);
    picture.SetPixel(5, 7, clBlack);
    EXPECT_EQ(picture.Image(), BlackImage());
}

// Red is the colour's low byte and comes first in memory.
TEST(TPicture, ColourBytesAreStoredRedGreenBlue) {
    TPicture picture(800, 600);
    picture.SetPixel(2, 1, 0x00332211);
    const std::uint8_t* pixel = picture.Bits() + picture.BytesPerLine() + std::ptrdiff_t{6};
    EXPECT_EQ(pixel[0], 0x11);
    EXPECT_EQ(pixel[1], 0x22);
    EXPECT_EQ(pixel[2], 0x33);
    EXPECT_EQ(picture.Image().pixel(2, 1), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(picture.Pixel(2, 1), TColor{0x00332211});
}

TEST(TPicture, WritesThroughTheRowsAreThePicturesOwn) {
    TBlackPicture picture;
    std::uint8_t* lastRow = picture.Bits() + std::ptrdiff_t{599} * picture.BytesPerLine();
    std::uint8_t* lastPixel = lastRow + std::ptrdiff_t{3} * 799;
    lastPixel[0] = lastPixel[1] = lastPixel[2] = 0xFF;
    EXPECT_EQ(picture.Pixel(799, 599), clWhite);
    EXPECT_EQ(picture.Image().pixel(799, 599), qRgb(255, 255, 255));
}

TEST(TPicture, APictureOfNoSizeIgnoresEveryWrite) {
    for (const QSize size : {QSize(0, 0), QSize(-5, 10), QSize(10, 0)}) {
        TPicture picture(size.width(), size.height());
        EXPECT_EQ(picture.Width() * picture.Height(), 0);
        picture.SetPixel(0, 0, clWhite);
        EXPECT_EQ(picture.Pixel(0, 0), clBlack);
    }
}

TEST(TPicture, APictureTooLargeToHaveThrows) {
    EXPECT_THROW(TPicture(INT_MAX, INT_MAX), std::bad_alloc);
}

} // namespace
