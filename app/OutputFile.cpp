// SPDX-License-Identifier: MIT
#include "app/OutputFile.h"

#include "app/RenderErrors.h"
#include "platform/PictureFormats.h"
#include "platform/PictureWriter.h"
#include "platform/TFileWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QString>

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A file's identity, when it exists: its device and its number there.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path) {
    struct stat status {};
    const int found = path == "-" ? ::fstat(STDOUT_FILENO, &status) : ::stat(path.c_str(), &status);
    // Any failure of the call counts as no identity, not just a missing file. stat follows links,
    // so a link and its target give the same pair.
    return found == 0 ? std::optional(std::pair(status.st_dev, status.st_ino)) : std::nullopt;
}

// Whether `path` leads to a character device or a pipe, which is written directly. Not a
// disk: a name mistyped would have a picture written over it.
bool IsDeviceOrPipe(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 &&
           (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

} // namespace

QByteArray PictureFormatFor(const std::string& path, QSize size) {
    const QString name = QString::fromStdString(path);
    if (path == "-" || (QFileInfo(name).suffix().isEmpty() && IsDeviceOrPipe(path))) {
        return "png";
    }
    QByteArray format = PictureFormatOf(name, size);
    if (!format.isEmpty()) {
        return format;
    }
    const std::string known = PictureExtensions(size).join(", .").toStdString();
    const QByteArray extension = QFileInfo(name).suffix().toLower().toUtf8();
    if (QImageWriter::supportedImageFormats().contains(extension)) {
        throw TUsageError("a ." + extension.toStdString() + " file cannot hold the picture's " +
                          std::to_string(size.width()) + " by " + std::to_string(size.height()) +
                          " pixels; the name '" + path + "' should end in ." + known);
    }
    throw TUsageError("cannot tell a picture format from the name '" + path +
                      "'; it should end in ." + known);
}

bool WritesStandardOutput(const std::string& path) {
    if (path == "-") {
        return true;
    }
    struct stat output {};
    struct stat file {};
    return !path.empty() && ::fstat(STDOUT_FILENO, &output) == 0 && !S_ISCHR(output.st_mode) &&
           ::stat(path.c_str(), &file) == 0 && output.st_dev == file.st_dev &&
           output.st_ino == file.st_ino;
}

bool NameOneFile(const std::string& first, const std::string& second) {
    if (first == second) {
        return true;
    }
    const auto firstFile = FileIdentity(first);
    const auto secondFile = FileIdentity(second);
    // When just one of the two exists, an empty optional is compared with a filled one, which
    // gives false. When both do, device and number must match.
    if (firstFile || secondFile) {
        return firstFile == secondFile;
    }
    // Neither file exists yet: one name when both lead to one place.
    std::error_code error;
    // Resolves links, relative parts and "..", so that "a.png" and "./a.png" give one place even
    // before the file is made.
    const auto place = [&error](const std::string& path) {
        std::filesystem::path file = path;
        try {
            file = TFileWriter::FollowLinks(path);
        } catch (const std::system_error&) {
            // A loop of links: the name itself, which no file can be written to anyway.
        }
        return std::filesystem::weakly_canonical(std::filesystem::absolute(file), error);
    };
    // weakly_canonical gives an empty path when it fails, so two failures would look like one
    // place. The error is read after both calls to rule that out.
    return place(first) == place(second) && !error;
}

TOutputFile::TOutputFile(const std::string& path) : path_(path) {
    try {
        writer_ = path == "-" ? std::make_unique<TFileWriter>(STDOUT_FILENO)
                              : std::make_unique<TFileWriter>(path);
    } catch (const std::system_error& error) {
        // path_ is already set here, so the message can name the file although there is no writer
        // yet.
        Fail(error.what());
    }
}

// Defined here because the header only declares TFileWriter, and unique_ptr needs the complete
// type to delete it.
TOutputFile::~TOutputFile() = default;

QIODevice& TOutputFile::Device() {
    return *writer_;
}

void TOutputFile::Write(const QByteArray& bytes) {
    // The result of write is not looked at: the writer remembers the error, and Fail takes its
    // text from there, which is why the reason passed is empty.
    writer_->write(bytes);
    if (WriteFailed()) {
        Fail({});
    }
}

void TOutputFile::Commit() {
    try {
        writer_->Commit();
    } catch (const std::system_error& error) {
        Fail(error.what());
    }
}

bool TOutputFile::WriteFailed() const {
    return writer_->WriteError() != 0;
}

void TOutputFile::Fail(const std::string& reason) const {
    const std::string name = path_ == "-" ? "standard output" : "'" + path_ + "'";
    const int writeError = writer_ ? writer_->WriteError() : 0; // none while it is opened
    // A write error goes before the given reason, since a later failure, such as one at Commit,
    // may only follow from it.
    throw TOutputError("cannot write " + name + ": " +
                       (writeError != 0 ? std::generic_category().message(writeError) : reason));
}

bool TOutputFile::IsTerminal() const {
    return writer_->IsTerminal();
}

void TOutputFile::RefuseTerminal(const std::string& what) const {
    if (IsTerminal()) {
        throw TTerminalError((path_ == "-" ? "standard output" : "'" + path_ + "'") +
                             " is a terminal, which cannot show a " + what +
                             "; send it to a file or through a pipe");
    }
}

void WritePicture(TOutputFile& file, const QImage& image, const QByteArray& format,
                  TThreadPool& pool) {
    // Some of Qt's writers go back in the file; on a device that cannot be written out of
    // order they get the picture encoded in memory first. The PNG is written in order.
    QBuffer encoded;
    QIODevice* device = &file.Device();
    if (format != "png" && device->isSequential()) {
        encoded.open(QIODevice::WriteOnly);
        device = &encoded;
    }
    QString reason;
    if (!WritePictureFile(*device, image, format, pool, reason)) {
        if (file.WriteFailed()) {
            file.Fail({});
        }
        throw TOutputError("cannot encode the picture for '" + file.Path() +
                           "': " + reason.toStdString());
    }
    if (encoded.isOpen()) {
        file.Write(encoded.data());
    }
    file.Commit();
}
