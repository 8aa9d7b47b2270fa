// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// The formats both programs write a picture in, chosen by the file's extension: those of
// the installed image writers that keep a picture of the given size at that size (an icon
// format would shrink it).

// The format for the file `name` by its extension in any case ("png", "jpg", "bmp", ...),
// or empty when no such writer takes it.
QByteArray PictureFormatOf(const QString& name, QSize size);

// The extensions of every such format, in order: "bmp", "jpeg", "jpg", "png", ...
QList<QByteArray> PictureExtensions(QSize size);
