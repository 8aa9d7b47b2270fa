// SPDX-License-Identifier: MIT
#include "platform/TPicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>

namespace {

// An 800 by 600 picture as the trace starts it: cleared to black.
class TBlackPicture : public TPicture {
public:
    TBlackPicture() : TPicture(800, 600) { Clear(); }
};

// The expected picture is made by Qt alone, so a mistake in TPicture's own clearing cannot hide in
// both sides of a comparison.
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
}

struct TPixelCase {
    int X;
    int Y;
    bool Inside;
};

// Names the failing case by its coordinates in GoogleTest's messages.
void PrintTo(const TPixelCase& pixel, std::ostream* out) {
    *out << "(" << pixel.X << ", " << pixel.Y << ")";
}

class TPictureWrite : public testing::TestWithParam<TPixelCase> {};

// Comparing the whole image also catches a write that lands on the wrong pixel. A row is 800 * 3 =
// 2400 bytes, so an unchecked write to (800, 0) would reach byte 2400, which is pixel (0, 1).
TEST_P(TPictureWrite, DrawsExactlyThePixelInsideAndNothingOutside) {
    const TPixelCase pixel = GetParam();
    TBlackPicture picture;
    picture.SetPixel(pixel.X, pixel.Y, clWhite);

    QImage expected = BlackImage();
    if (pixel.Inside) {
        expected.setPixel(pixel.X, pixel.Y, qRgb(255, 255, 255));
        EXPECT_EQ(picture.Pixel(pixel.X, pixel.Y), clWhite);
    } else {
        // Reading outside the picture gives black, the same as an untouched pixel.
        EXPECT_EQ(picture.Pixel(pixel.X, pixel.Y), clBlack);
    }
    EXPECT_EQ(picture.Image(), expected);
}

// The four corners and a middle point are inside; the others lie one step past an edge or at the
// limits of int, where computing an offset before checking the range could overflow.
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
    // A deep copy, so the second write cannot change the image it is compared with.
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

// Red is the colour's low byte: the image reads the colour's bytes as red, green, blue.
TEST(TPicture, ColoursAreTheImagesRedGreenBlue) {
    TPicture picture(800, 600);
    picture.SetPixel(2, 1, 0x00332211);
    EXPECT_EQ(picture.Image().pixel(2, 1), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(picture.Pixel(2, 1), TColor{0x00332211});
}

TEST(TPicture, WritesThroughTheRasterAreThePicturesOwn) {
    TBlackPicture picture;
    // The raster is taken once, before the writes. The checks then read through the picture, its
    // image and the raster, so all three must see the same pixels.
    const TTraceRaster raster = picture.Raster();
    raster.SetPixel(799, 599, clWhite);
    raster.SetPixel(0, 0, 0x00332211);
    EXPECT_EQ(picture.Pixel(799, 599), clWhite);
    EXPECT_EQ(picture.Image().pixel(799, 599), qRgb(255, 255, 255));
    EXPECT_EQ(picture.Image().pixel(0, 0), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(raster.Pixel(0, 0), TColor{0x00332211});
}

// Run's clear, on pictures of several sizes (rows of 7 pixels are padded to 24 bytes).
TEST(TPicture, ClearTurnsEveryPixelBlack) {
    for (const QSize size : {QSize(800, 600), QSize(1, 1), QSize(7, 3), QSize(0, 0)}) {
        TPicture picture(size.width(), size.height());
        QImage white(size, QImage::Format_RGB888);
        white.fill(Qt::white);
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                picture.SetPixel(x, y, clWhite);
            }
        }
        // Proves that the pixels are white first; otherwise the black found after Clear() could
        // have been there all along. For the size 0 by 0 the loops write nothing and both images
        // are empty.
        ASSERT_EQ(picture.Image(), white);
        picture.Clear();
        QImage black(size, QImage::Format_RGB888);
        black.fill(Qt::black);
        EXPECT_EQ(picture.Image(), black) << size.width() << " by " << size.height();
    }
}

TEST(TPicture, APictureOfNoSizeIgnoresEveryWrite) {
    for (const QSize size : {QSize(0, 0), QSize(-5, 10), QSize(10, 0)}) {
        TPicture picture(size.width(), size.height());
        // A negative side must count as zero: kept as given, -5 by 10 would make -50 here.
        EXPECT_EQ(picture.Width() * picture.Height(), 0);
        picture.SetPixel(0, 0, clWhite);
        EXPECT_EQ(picture.Pixel(0, 0), clBlack);
    }
}

// At three bytes a pixel this asks for about 1.4e19 bytes, beyond even a signed 64-bit size, so
// the constructor has to report the failure by throwing.
TEST(TPicture, APictureTooLargeToHaveThrows) {
    EXPECT_THROW(TPicture(INT_MAX, INT_MAX), std::bad_alloc);
}

} // namespace
