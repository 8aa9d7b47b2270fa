// SPDX-License-Identifier: MIT
// What the writer leaves behind, whatever the name leads to and whatever goes wrong: a file
// is replaced whole or left as it was, a device or a pipe is written and never replaced,
// and no new file stays beside it.
#include "platform/TFileWriter.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// More than the file size limit below, less than a pipe holds.
const std::string NewBytes(std::size_t{16} * 1024, 'n');

std::optional<std::string> Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// What the name itself is, or with `followed` what it leads to.
struct stat Status(const std::string& path, bool followed = false) {
    struct stat status {};
    static_cast<void>(followed ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status));
    return status;
}

// While it lives, the effective user is `user` when the test runs as root (for whom no
// permission stops anything), else the test's own.
class TEffectiveUser {
public:
    explicit TEffectiveUser(uid_t user) : switched_(::geteuid() == 0) {
        if (switched_) {
            EXPECT_EQ(::seteuid(user), 0);
        }
    }
    ~TEffectiveUser() {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    TEffectiveUser(const TEffectiveUser&) = delete;
    TEffectiveUser& operator=(const TEffectiveUser&) = delete;

private:
    bool switched_;
};

// How a case's writing ends.
enum class TEnd {
    Commit,
    Abandon,  // the writer is destroyed before Commit, as by an exception
    Signalled // the program is ended by SIGTERM before Commit
};

struct TCase {
    const char* What;
    // Makes what the name leads to in `folder`, and returns the name.
    std::function<std::string(const std::string& folder)> Prepare;
    TEnd End;
    std::string Error;    // the constructor's or Commit's what(); empty: none
    rlim_t FileSizeLimit; // bytes; 0: none
    bool AsAnotherUser;   // uid 65534 where the test runs as root
};

TEST(TFileWriter, ReplacesAFileWholeOrLeavesItAsItWas) {
    const auto old = [](mode_t mode) {
        return [mode](const std::string& folder) {
            WriteFile(folder + "/file", "old", mode);
            return folder + "/file";
        };
    };
    const auto newFile = [](const std::string& folder) { return folder + "/file"; };
    const auto device = [](const char* name) {
        return [name](const std::string&) { return std::string(name); };
    };
    const std::vector<TCase> cases = {
        {"a new file", newFile, TEnd::Commit, "", 0, false},
        {"an existing file, whose mode the new one takes", old(0640), TEnd::Commit, "", 0, false},
        {"a link, whose file is replaced and which stays a link",
         [](const std::string& folder) {
             WriteFile(folder + "/file", "old", 0644);
             EXPECT_EQ(::symlink("file", (folder + "/link").c_str()), 0);
             return folder + "/link";
         },
         TEnd::Commit, "", 0, false},
        {"a device", device("/dev/null"), TEnd::Commit, "", 0, false},
        {"a full device", device("/dev/full"), TEnd::Commit, "No space left on device", 0, false},
        {"a pipe",
         [](const std::string& folder) {
             EXPECT_EQ(::mkfifo((folder + "/pipe").c_str(), 0644), 0);
             return folder + "/pipe";
         },
         TEnd::Commit, "", 0, false},
        // A disk that fills midway fails the same write; the file size limit stages it.
        {"a disk that takes only the first 4 KB", old(0644), TEnd::Commit, "File too large", 4096,
         false},
        {"a file whose folder may not be written",
         [](const std::string& folder) {
             WriteFile(folder + "/file", "old", 0666);
             EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
             return folder + "/file";
         },
         TEnd::Commit, "no new file can be made in its folder: Permission denied", 0, true},
        {"a file that may not be written", old(0444), TEnd::Commit, "Permission denied", 0, true},
        {"a file whose writer ends before Commit", old(0644), TEnd::Abandon, "", 0, false},
        {"a file whose program is ended by a signal", old(0644), TEnd::Signalled, "", 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir scratch;
        // Another user enters the scratch folder to reach the case's own.
        ASSERT_EQ(::chmod(scratch.path().toLocal8Bit().constData(), 0755), 0);
        const std::string folder = scratch.filePath(QStringLiteral("case")).toStdString();
        ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        ::chmod(folder.c_str(), 0777); // past the umask
        const std::string path = c.Prepare(folder);
        const struct stat before = Status(path);
        // No file yet, a file or a link to one; else a device or a pipe, which is not read.
        const bool isFile = !S_ISCHR(before.st_mode) && !S_ISFIFO(before.st_mode);
        const std::optional<std::string> oldBytes = isFile ? Contents(path) : std::nullopt;
        const mode_t oldMode = Status(path, true).st_mode & 07777;
        // The pipe's reader, open before the writer so that neither waits for the other.
        const int reader =
            S_ISFIFO(before.st_mode) ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        std::string error;
        if (c.End == TEnd::Signalled) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                TFileWriter writer(path);
                writer.write(NewBytes.data(), qint64(NewBytes.size()));
                std::raise(SIGTERM);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        } else {
            const TEffectiveUser user(c.AsAnotherUser ? 65534 : ::geteuid());
            const auto fileSizeSignal = std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.FileSizeLimit, RLIM_INFINITY};
            if (c.FileSizeLimit > 0) {
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            try {
                TFileWriter writer(path);
                writer.write(NewBytes.data(), qint64(NewBytes.size()));
                if (isFile) {
                    EXPECT_EQ(Contents(path), oldBytes) << "nothing shows before Commit";
                }
                if (c.End == TEnd::Commit) {
                    writer.Commit();
                }
            } catch (const std::system_error& failure) {
                error = failure.what();
            }
            const rlimit noLimit{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &noLimit);
            std::signal(SIGXFSZ, fileSizeSignal);
        }
        EXPECT_EQ(error, c.Error);

        if (before.st_mode != 0) {
            EXPECT_EQ(Status(path).st_mode & S_IFMT, before.st_mode & S_IFMT)
                << "the name leads where it did";
        }
        const bool replaced = c.End == TEnd::Commit && c.Error.empty();
        if (isFile) {
            EXPECT_EQ(Contents(path), replaced ? std::optional(NewBytes) : oldBytes);
        }
        if (isFile && oldBytes && replaced) {
            EXPECT_EQ(Status(path, true).st_mode & 07777, oldMode) << "the new file takes the mode";
        }
        if (reader >= 0) {
            std::string piped(NewBytes.size() + 1, '\0');
            const ssize_t length = ::read(reader, piped.data(), piped.size());
            piped.resize(length > 0 ? std::size_t(length) : 0);
            EXPECT_EQ(piped, NewBytes);
            ::close(reader);
        }
        ::chmod(folder.c_str(), 0755);
        const QStringList hidden = QDir(QString::fromStdString(folder))
                                       .entryList(QDir::Hidden | QDir::Files | QDir::System)
                                       .filter(QRegularExpression(QStringLiteral("^\\.")));
        EXPECT_TRUE(hidden.isEmpty()) << "a new file is left: " << hidden.join(' ').toStdString();
    }
}

} // namespace
