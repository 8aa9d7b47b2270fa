// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>

#include <string>

// How both programs write a file, so that nothing that existed is damaged. A new file, or
// a regular one, is written as a new hidden file in the same folder (for a link, the folder
// of the file it leads to) and put in the file's place by Commit, whole; until then, and
// whenever anything fails, the file stays as it was and the new one is removed, also when
// the program is interrupted (SIGINT, SIGTERM, SIGHUP). Anything else of that name, a
// device or a pipe, is written directly and never replaced. A regular file that may not be
// written is refused, as is one whose folder may not be written, since it could then only
// be emptied and written in place.
//
// Every failure throws std::system_error whose what() is the system's reason. A write that
// fails is reported by Commit (and WriteError): the writer of the data, told nothing,
// finishes quietly, and whatever follows the failure is dropped.
class TFileWriter : public QIODevice {
public:
    // Opens `path` for writing: whatever is wrong with it shows here, before anything is
    // written.
    explicit TFileWriter(const std::string& path);
    // Writes directly to `descriptor` (standard output), which stays open.
    explicit TFileWriter(int descriptor);
    ~TFileWriter() override;
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Ends the writing: the file is whole and in its place, or this throws.
    void Commit();

    // True when it writes to a terminal.
    bool IsTerminal() const;

    // The errno of the first write that failed; 0 while none has.
    int WriteError() const { return writeError_; }

    // Where a name that leads to no file would make it: the name itself unless it is a
    // symbolic link, whose target (relative to the link's folder) is followed in turn.
    static std::string FollowLinks(std::string path);

    // A new file can be written in any order; a device or a pipe only from start to end.
    bool isSequential() const override;
    bool seek(qint64 position) override;
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void OpenNewFileBeside(const std::string& target, bool replaces);
    void Discard() noexcept;
    [[noreturn]] void Fail(int error, const char* what);

    int descriptor_ = -1;
    bool ownsDescriptor_ = true;
    std::string target_;  // the file the new one replaces; empty when written directly
    std::string newFile_; // the new file beside it, until it is in place
    bool replacesExisting_ = false;
    int writeError_ = 0; // the errno of the first write that failed
};
