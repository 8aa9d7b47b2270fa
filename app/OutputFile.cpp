// SPDX-License-Identifier: MIT
#include "app/OutputFile.h"

#include "app/RenderErrors.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <system_error>

QByteArray PictureFormatFor(const std::string& path) {
    if (path == "-") {
        return "png";
    }
    QByteArray suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower().toUtf8();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix)) {
        QByteArray known = QImageWriter::supportedImageFormats().join(", .");
        throw TUsageError("cannot tell a picture format from the name '" + path +
                          "'; it should end in ." + known.toStdString());
    }
    return suffix;
}

TOutputFile::TOutputFile(const std::string& path) : path_(path) {
    if (path == "-") {
        auto standardOutput = std::make_unique<QFile>();
        if (!standardOutput->open(stdout, QIODevice::WriteOnly)) {
            Fail(standardOutput->errorString().toStdString());
        }
        device_ = std::move(standardOutput);
        return;
    }
    auto file = std::make_unique<QSaveFile>(QString::fromStdString(path));
    // Where no scratch file can be made beside it (a device such as /dev/full, a folder
    // that may not be written but a file in it may), write the file itself.
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly)) {
        Fail(file->errorString().toStdString());
    }
    device_ = std::move(file);
}

TOutputFile::~TOutputFile() = default;

void TOutputFile::Write(const QByteArray& bytes) {
    errno = 0;
    if (device_->write(bytes) != bytes.size()) {
        // The device's own text for a failed write is often "Unknown error"; the system's
        // reason is still in errno.
        Fail(errno != 0 ? std::generic_category().message(errno)
                        : device_->errorString().toStdString());
    }
    if (auto* saveFile = dynamic_cast<QSaveFile*>(device_.get())) {
        if (!saveFile->commit()) {
            Fail(saveFile->errorString().toStdString());
        }
        return;
    }
    auto* file = static_cast<QFile*>(device_.get());
    if (!file->flush()) {
        Fail(file->errorString().toStdString());
    }
}

void TOutputFile::Fail(const std::string& reason) const {
    const std::string name = path_ == "-" ? "standard output" : "'" + path_ + "'";
    throw TOutputError("cannot write " + name + ": " + reason);
}

void WritePicture(TOutputFile& file, QImage image, const QByteArray& format,
                  const TPictureRecipe& recipe) {
    WriteRecipe(image, recipe);
    // Encoded in memory first, so that the file's errors come from the file alone.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    if (!writer.write(image)) {
        throw TOutputError("cannot encode the picture for '" + file.Path() +
                           "': " + writer.errorString().toStdString());
    }
    file.Write(encoded.data());
}
