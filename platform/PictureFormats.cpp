// SPDX-License-Identifier: MIT
#include "platform/PictureFormats.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace {

// Whether `format` keeps a picture of `size` at that size: a row of its width and a column
// of its height, written and read back, as small as the test can be.
bool KeepsSize(const QByteArray& format, QSize size) {
    for (const QSize strip : {QSize(size.width(), 1), QSize(1, size.height())}) {
        QImage probe(strip, QImage::Format_RGB32);
        probe.fill(Qt::black);
        QBuffer encoded;
        encoded.open(QIODevice::ReadWrite);
        if (!QImageWriter(&encoded, format).write(probe)) {
            return false;
        }
        encoded.seek(0);
        if (QImageReader(&encoded, format).read().size() != strip) {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray PictureFormatOf(const QString& name, QSize size) {
    const QByteArray extension = QFileInfo(name).suffix().toLower().toUtf8();
    const bool written = !extension.isEmpty() &&
                         QImageWriter::supportedImageFormats().contains(extension) &&
                         KeepsSize(extension, size);
    return written ? extension : QByteArray();
}

QList<QByteArray> PictureExtensions(QSize size) {
    QList<QByteArray> extensions;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (KeepsSize(format, size)) {
            extensions << format;
        }
    }
    return extensions;
}
