// SPDX-License-Identifier: MIT
#pragma once

#include "platform/RecipeImage.h"

#include <QByteArray>
#include <QFileDevice>
#include <QImage>

#include <memory>
#include <string>

// The writer's format for a picture file, from its extension ("png", "jpg", "bmp", ...,
// whatever the installed image writers write); "png" for "-", standard output. Throws
// TUsageError when no writer knows the extension.
QByteArray PictureFormatFor(const std::string& path);

// A file to be written, opened before the run so that a path that cannot be written fails
// at once and not after a long run. "-" is standard output. An existing file is replaced
// only by Write, whole: a write that fails leaves it as it was.
class TOutputFile {
public:
    // Throws TOutputError with the system's reason.
    explicit TOutputFile(const std::string& path);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    const std::string& Path() const { return path_; }

    // Writes the whole file and puts it in place. Throws TOutputError with the system's
    // reason.
    void Write(const QByteArray& bytes);

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::string path_;
    std::unique_ptr<QFileDevice> device_;
};

// Writes `image` into `file` in `format`, with the recipe in its text chunks. Throws
// TOutputError.
void WritePicture(TOutputFile& file, QImage image, const QByteArray& format,
                  const TPictureRecipe& recipe);
