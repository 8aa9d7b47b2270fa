// SPDX-License-Identifier: MIT
#include "app/FilmPlanes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two by two is the smallest picture that fills one chroma square, so a Yuv420 frame of it is six
// bytes: four of luma, one Cb and one Cr.
QImage Filled(QRgb colour) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// BT.709's studio-range values of the primaries and of white and black, as its tables give
// them.
TEST(FilmPlanes, Yuv420TakesBt709InStudioRange) {
    const struct {
        QRgb Colour = 0;
        std::vector<std::uint8_t> YCbCr;
    } cases[] = {
        {qRgb(255, 255, 255), {235, 128, 128}}, {qRgb(0, 0, 0), {16, 128, 128}},
        {qRgb(255, 0, 0), {63, 102, 240}},      {qRgb(0, 255, 0), {173, 42, 26}},
        {qRgb(0, 0, 255), {32, 240, 118}},
    };
    for (const auto& c : cases) {
        // In one flat colour the square's mean is the colour itself, so the chroma bytes can be
        // compared with the table's directly.
        const std::vector<std::uint8_t> bytes =
            FilmFrameBytes(Filled(c.Colour), TFilmPlanes::Yuv420);
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{c.YCbCr[0], c.YCbCr[0], c.YCbCr[0], c.YCbCr[0],
                                                    c.YCbCr[1], c.YCbCr[2]}))
            << std::hex << c.Colour;
    }
}

// Red above blue tells rows from columns: the luma must come as 63, 63, 32, 32, while the two
// chroma bytes match neither colour's own.
TEST(FilmPlanes, Yuv420TakesTheChromaOfEachSquaresMeanAndGbrKeepsEveryPixel) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    const std::vector<std::uint8_t> yuv = FilmFrameBytes(picture, TFilmPlanes::Yuv420);
    // Their mean, (127.5, 0, 127.5), has Cb 171.17 and Cr 178.87.
    EXPECT_EQ(yuv, (std::vector<std::uint8_t>{63, 63, 32, 32, 171, 179}));
    // Three full planes of four bytes each, green first, then blue, then red: green is 0
    // throughout, blue fills the lower row and red the upper one.
    const std::vector<std::uint8_t> gbr = FilmFrameBytes(picture, TFilmPlanes::Gbr444);
    EXPECT_EQ(gbr, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}));
}

} // namespace
