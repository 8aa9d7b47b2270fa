// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

class QIODevice;
class TThreadPool;

// A picture's pixels as PNG chunks, without its texts: the header (IHDR, with PLTE and tRNS
// for a palette) and the compressed rows (IDAT). A film's frames whose pixels stay the same
// share them and differ only in their texts.
struct TPngImageData {
    QByteArray Header;
    QByteArray Rows;
};

// Encodes the pixels of `image` as PNG: a palette when it has at most 256 colours (the
// window's picture has two), else RGB, or RGBA when a pixel is not opaque. The rows are
// compressed in bands at once on `pool`'s threads and joined into one stream; the bytes are
// the same whatever the pool's size. Decoded, they are the pixels of `image` as Qt's own
// PNG writer writes them. Throws std::bad_alloc.
TPngImageData EncodePngImage(const QImage& image, TThreadPool& pool);

// Writes the PNG file of `data` into `device`, with the resolution and the texts that
// `image` carries, the texts before the rows. A failed write is the device's to report.
void WritePng(QIODevice& device, const TPngImageData& data, const QImage& image);

// The same for `image` encoded as EncodePngImage encodes it, its rows written as they are
// cut into chunks, so that a big picture's encoding is not held twice. Throws std::bad_alloc.
void WritePngImage(QIODevice& device, const QImage& image, TThreadPool& pool);
