// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;
class TThreadPool;

// How both programs write a picture file, so that it carries the recipe in the image's
// texts wherever its format has room for it: a PNG in its text chunks, by the program's own
// encoder on a thread pool; a JPEG in its comments, as Qt's writer puts them; a PBM, PGM or
// PPM in comment lines after its first line ("# Orbilux Values: ..."); an XPM after its
// first line and an XBM after its two "#define" lines in C comments ("/* Orbilux Values:
// ... */"). The core's recipe reader reads them all back.

// Whether a file of `format` ("png", "bmp", ...) carries the recipe.
bool CarriesRecipe(const QByteArray& format);

// Writes `image` in `format` into `device`, open for writing, with its texts where the
// format has room: PNG encoded on `pool`'s threads, any other format by Qt's writer of it.
// Never seeks in `device` for PNG and for those formats that take the texts from here.
// Returns false, with the image writer's reason in `error`, when the picture cannot be
// encoded; a failed write is the device's to report. Throws std::bad_alloc.
bool WritePictureFile(QIODevice& device, const QImage& image, const QByteArray& format,
                      TThreadPool& pool, QString& error);
