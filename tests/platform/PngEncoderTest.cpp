// SPDX-License-Identifier: MIT
#include "platform/PngEncoder.h"

#include "core/TThreadPool.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// Checks the PNG encoder by building pictures in memory, writing them to byte arrays and reading
// the bytes back. A table of cases pairs each picture with the colour type and bit depth its file
// should hold. One test sends every case through both ways of writing, then compares the decoded
// pixels with Qt's own and the source's, and inflates the joined pixel data with zlib to measure
// it. The other test follows texts and resolution through a file.
QByteArray EncodedFile(const QImage& image, TThreadPool& pool) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    WritePng(file, EncodePngImage(image, pool), image);
    return file.data();
}

// Encodes and writes in one call, where EncodedFile finishes encoding before it writes; the test
// holds both to the same bytes.
QByteArray StreamedFile(const QImage& image, TThreadPool& pool) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    WritePngImage(file, image, pool);
    return file.data();
}

QByteArray QtsFile(const QImage& image) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&file, "png").write(image));
    return file.data();
}

// The chunks of a PNG file of `type`, their data joined.
QByteArray ChunkData(const QByteArray& png, const QByteArray& type) {
    QByteArray data;
    // The first chunk follows the 8-byte signature. Each has 12 bytes besides its data: length,
    // type and check sum, 4 each. An IHDR of 13 bytes at 8 thus puts the next chunk at 33. The
    // bound keeps the length and type readable.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        if (png.mid(at + 4, 4) == type) {
            data += png.mid(at + 8, length);
        }
        at += 12 + length;
    }
    return data;
}

// One common format lets a palette file and an RGB file compare equal by their pixels alone.
QImage Decoded(const QByteArray& png) {
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
}

// The picture kinds the programs write, and those at the edges of the encoder's choices.
struct TCase {
    const char* What;
    std::function<QImage()> Make;
    int ColourType; // what the file should hold: 3 palette, 2 RGB, 6 RGBA
    int BitDepth;
};

QImage Lines(QImage image, const QColor& colour) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    for (int i = 0; i < 40; ++i) {
        painter.drawLine(QPointF(i * 13 % image.width(), 0),
                         QPointF(image.width() - 1, i * 29 % image.height()));
    }
    return image;
}

std::vector<TCase> Cases() {
    return {
        {"the window's picture, white on black",
         [] {
             QImage image(800, 600, QImage::Format_RGB888);
             image.fill(Qt::black);
             for (int i = 0; i < 5000; ++i) {
                 // Only black and white occur, so the RGB888 source should still come out as a
                 // 1-bit palette.
                 image.setPixel(i * 7 % 800, i * 11 % 600, qRgb(255, 255, 255));
             }
             return image;
         },
         3, 1},
        {"the finer grid, an odd width, a transparent background",
         [] {
             // A row of 1601 one-bit pixels takes 201 bytes, the last holding a single pixel.
             QImage image(1601, 900, QImage::Format_Mono);
             image.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 176, 64)});
             image.fill(0);
             for (int i = 0; i < 9000; ++i) {
                 image.setPixel(i * 13 % 1601, i * 7 % 900, 1);
             }
             return image;
         },
         3, 1},
        {"five colours of a palette",
         [] {
             QImage image(33, 7, QImage::Format_Indexed8);
             image.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12),
                                  qRgba(13, 14, 15, 16)});
             for (int y = 0; y < 7; ++y) {
                 for (int x = 0; x < 33; ++x) {
                     // For an indexed image setPixel takes the palette index. Five colours are too
                     // many for 2 bits, and PNG has no 3-bit depth, so 4 is expected.
                     image.setPixel(x, y, static_cast<uint>((x + y) % 5));
                 }
             }
             return image;
         },
         3, 4},
        {"the smooth line, antialiased, at most 256 colours",
         [] {
             QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
             image.fill(Qt::black);
             return Lines(image, Qt::white);
         },
         3, 8},
        {"three colours, one of them clear, not premultiplied",
         [] {
             QImage image(90, 40, QImage::Format_ARGB32);
             image.fill(qRgba(10, 20, 30, 0));
             for (int x = 0; x < 90; ++x) {
                 // Half-clear red, opaque blue and the clear background make three colours, hence
                 // 2 bits.
                 image.setPixel(x, x % 40, x % 2 == 0 ? qRgba(255, 0, 0, 128) : qRgb(0, 0, 255));
             }
             return image;
         },
         3, 2},
        {"many opaque colours, tall enough for many bands",
         [] {
             QImage image(300, 2000, QImage::Format_RGB32);
             for (int y = 0; y < image.height(); ++y) {
                 for (int x = 0; x < image.width(); ++x) {
                     // Red and green alone give 65536 pairs, far past a palette's 256 entries;
                     // with no alpha, RGB is enough.
                     image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
                 }
             }
             return image;
         },
         2, 8},
        {"many colours, translucent, premultiplied",
         [] {
             QImage image(500, 700, QImage::Format_ARGB32_Premultiplied);
             for (int y = 0; y < image.height(); ++y) {
                 for (int x = 0; x < image.width(); ++x) {
                     const int alpha = (x + y) % 256;
                     // setPixel stores the value as given, so it must be premultiplied first to
                     // suit the format.
                     image.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, 200, alpha)));
                 }
             }
             return Lines(image, QColor(255, 176, 64, 128));
         },
         6, 8},
        {"one pixel",
         [] {
             QImage image(1, 1, QImage::Format_RGB888);
             image.fill(Qt::red);
             return image;
         },
         3, 1},
    };
}

TEST(PngEncoder, DecodesToThePixelsQtsOwnWriterWritesWhateverTheThreads) {
    TThreadPool one(1);
    TThreadPool four(4);
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.What);
        QImage image = c.Make();
        const QByteArray png = EncodedFile(image, four);
        EXPECT_EQ(png, EncodedFile(image, one)) << "the bytes do not depend on the threads";
        EXPECT_EQ(png, StreamedFile(image, four)) << "written as it is cut, the same file";

        EXPECT_EQ(Decoded(png), Decoded(QtsFile(image)));
        // Compared with the source too, so the check does not rest on Qt's writer alone.
        EXPECT_EQ(Decoded(png), image.convertToFormat(QImage::Format_ARGB32));

        // The stream whole, its check sum too, as zlib itself reads it.
        const QByteArray header = ChunkData(png, "IHDR");
        // Stops here on a wrong size, since bytes 8 and 9, the depth and colour type after width
        // and height, are read next.
        ASSERT_EQ(header.size(), 13);
        EXPECT_EQ(header[8], c.BitDepth);
        EXPECT_EQ(header[9], c.ColourType);
        const QByteArray stream = ChunkData(png, "IDAT");
        const int channels = c.ColourType == 3 ? 1 : c.ColourType == 2 ? 3 : 4;
        // Rounded up to whole bytes: 33 pixels of 4 bits are 132 bits, so 17 bytes.
        const auto rowBytes = static_cast<uLongf>((image.width() * channels * c.BitDepth + 7) / 8);
        // Every row is led by its filter byte. The one spare byte at the end lets a stream one
        // byte too long show up in the size below.
        std::vector<Bytef> rows(static_cast<std::size_t>(image.height()) * (rowBytes + 1) + 1);
        uLongf size = static_cast<uLongf>(rows.size());
        ASSERT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(stream.constData()),
                             static_cast<uLong>(stream.size())),
                  Z_OK);
        EXPECT_EQ(size, static_cast<uLongf>(image.height()) * (rowBytes + 1));
    }
}

TEST(PngEncoder, WritesTheTextsAndTheResolutionBeforeThePixels) {
    QImage image(20, 10, QImage::Format_RGB888);
    image.fill(Qt::black);
    image.setText("Orbilux Values", "300 150 0 135 1 1 100 50 0 45 16.05 1");
    // The omega is outside Latin-1, which tEXt is limited to, so this text needs iTXt.
    image.setText("Comment", QString::fromUtf8("\u03a9 and \u00e9"));
    image.setDotsPerMeterX(3937);
    // Differs from the horizontal value, so swapped axes would fail.
    image.setDotsPerMeterY(2000);
    TThreadPool pool(2);
    const QByteArray png = EncodedFile(image, pool);
    const QImage read = QImage::fromData(png, "PNG");
    EXPECT_EQ(read.text("Orbilux Values"), image.text("Orbilux Values"));
    EXPECT_EQ(read.text("Comment"), image.text("Comment"));
    EXPECT_EQ(read.dotsPerMeterX(), 3937);
    EXPECT_EQ(read.dotsPerMeterY(), 2000);
    // A text chunk's data opens with its keyword, so type and keyword stand side by side in the
    // file.
    EXPECT_LT(png.indexOf("tEXtOrbilux Values"), png.indexOf("IDAT"));
    EXPECT_LT(png.indexOf("iTXtComment"), png.indexOf("IDAT"));
}

} // namespace
