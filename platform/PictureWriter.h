// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;
class TThreadPool;

// Writes `image`, with the texts it carries, into `device` in `format` ("png", "jpg", ...):
// PNG by the program's own encoder on `pool`'s threads, any other format by Qt's writer of
// it. Returns the reason when the picture could not be encoded, else an empty text; a failed
// write is the device's to report.
QString WriteImage(QIODevice& device, const QImage& image, const QByteArray& format,
                   TThreadPool& pool);
