// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>
#include <string>

class QIODevice;
class TFileWriter;
class TThreadPool;

// The writer's format for a picture file of `size` pixels, from its extension ("png",
// "jpg", "bmp", ..., whatever the installed image writers write at that size); "png" for
// "-", standard output, and for a name without an extension that leads to a device or a
// pipe ("/dev/null", "/dev/stdout"). Throws TUsageError when no writer takes the extension.
QByteArray PictureFormatFor(const std::string& path, QSize size);

// True when the output name `path` is "-" or leads to standard output's own pipe or file
// ("/dev/stdout"), which the picture then fills; a device such as /dev/null is not counted.
bool WritesStandardOutput(const std::string& path);

// True when the two output names, each a path or "-" for standard output, name one file:
// the same path, a link and the file it leads to, two names of one file, or standard
// output's own file.
bool NameOneFile(const std::string& first, const std::string& second);

// A file to be written, opened before the run so that a path that cannot be written fails
// at once and not after a long run. "-" is standard output. It is written as TFileWriter
// writes: an existing file is replaced only by Commit, whole, and a device or a pipe is
// written directly; a file never committed is left as it was.
class TOutputFile {
public:
    // Throws TOutputError with the system's reason.
    explicit TOutputFile(const std::string& path);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    const std::string& Path() const { return path_; }

    // Where the file's bytes go; a failed write shows in WriteFailed and at Commit.
    QIODevice& Device();

    // Writes `bytes` on from where the file stands. Throws TOutputError with the system's
    // reason.
    void Write(const QByteArray& bytes);

    // Puts the whole file in place. Throws TOutputError with the system's reason.
    void Commit();

    // True when the file is a terminal, standard output's or another.
    bool IsTerminal() const;
    // Throws TTerminalError where the file is a terminal, which cannot show `what` (a
    // picture, a film).
    void RefuseTerminal(const std::string& what) const;

    // True once a write has failed.
    bool WriteFailed() const;

    // Throws TOutputError naming the file, with the system's reason for the first write
    // that failed, if one did, or else with `reason`.
    [[noreturn]] void Fail(const std::string& reason) const;

private:
    std::string path_;
    std::unique_ptr<TFileWriter> writer_;
};

// Writes `image`, with the texts it carries wherever `format` has room for them
// (WritePictureFile), into `file` in `format`, and commits it: PNG encoded on `pool`'s
// threads. A file is written as the picture is encoded, without a copy of it; standard
// output, a device or a pipe takes a picture whose writer goes back in the file encoded
// whole. Throws TOutputError.
void WritePicture(TOutputFile& file, const QImage& image, const QByteArray& format,
                  TThreadPool& pool);
