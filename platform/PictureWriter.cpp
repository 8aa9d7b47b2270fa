// SPDX-License-Identifier: MIT
#include "platform/PictureWriter.h"

#include "platform/PngEncoder.h"

#include <QImageWriter>

QString WriteImage(QIODevice& device, const QImage& image, const QByteArray& format,
                   TThreadPool& pool) {
    if (format == "png") {
        WritePngImage(device, image, pool);
        return {};
    }
    QImageWriter writer(&device, format);
    return writer.write(image) ? QString() : writer.errorString();
}
