// SPDX-License-Identifier: MIT
#include "platform/TFileWriter.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// The new files not yet in place, for the signal handler to remove: a fixed table of the
// names, since a handler may not allocate. A run has at most three open at once, a batch
// two on each of its threads.
constexpr std::size_t MostNewFiles = 4096;
std::array<std::atomic<const char*>, MostNewFiles> NewFiles{};

// The signals that end a program by default and that a user sends to stop it.
constexpr std::array<int, 3> CleaningSignals = {SIGINT, SIGTERM, SIGHUP};

void RemoveNewFilesAndStop(int signalNumber) {
    for (std::atomic<const char*>& file : NewFiles) {
        if (const char* path = file.load()) {
            ::unlink(path);
        }
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Once, for the signals that end a program by default: an ignored or handled one is left
// as it is.
void RemoveNewFilesOnSignals() {
    static const bool Installed = [] {
        for (const int signalNumber : CleaningSignals) {
            struct sigaction current {};
            if (::sigaction(signalNumber, nullptr, &current) == 0 &&
                current.sa_handler == SIG_DFL) {
                struct sigaction removal {};
                removal.sa_handler = RemoveNewFilesAndStop;
                sigemptyset(&removal.sa_mask);
                ::sigaction(signalNumber, &removal, nullptr);
            }
        }
        return true;
    }();
    static_cast<void>(Installed);
}

void Register(const std::string& newFile) {
    for (std::atomic<const char*>& file : NewFiles) {
        const char* none = nullptr;
        if (file.compare_exchange_strong(none, newFile.c_str())) {
            return;
        }
    }
}

void Unregister(const std::string& newFile) {
    for (std::atomic<const char*>& file : NewFiles) {
        const char* name = newFile.c_str();
        file.compare_exchange_strong(name, nullptr);
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    constexpr const char* Digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint64_t bits = generator();
    std::string suffix;
    for (int i = 0; i < 8; ++i, bits /= 36) {
        suffix += Digits[bits % 36];
    }
    return suffix;
}

} // namespace

TFileWriter::TFileWriter(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            Fail(errno, nullptr);
        }
        OpenNewFileBeside(FollowLinks(path), false);
    } else if (S_ISREG(status.st_mode)) {
        // The file itself, whatever links lead to it (/dev/stdout too).
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                               &std::free);
        if (!real || ::faccessat(AT_FDCWD, real.get(), W_OK, AT_EACCESS) != 0) {
            Fail(errno, nullptr);
        }
        OpenNewFileBeside(real.get(), true);
        // The new file takes the old one's place with its owner (where it may) and mode.
        if ((::geteuid() == 0 && ::fchown(descriptor_, status.st_uid, status.st_gid) != 0) ||
            ::fchmod(descriptor_, status.st_mode & 07777) != 0) {
            Fail(errno, nullptr);
        }
    } else {
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor_ < 0) {
            Fail(errno, nullptr);
        }
    }
    QIODevice::open(QIODevice::WriteOnly);
}

std::string TFileWriter::FollowLinks(std::string path) {
    constexpr int MostLinks = 40; // the system's own limit for a path
    for (int link = 0; link < MostLinks; ++link) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            throw std::system_error(errno, std::generic_category());
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.starts_with('/')) {
            path = target;
        } else {
            path = FolderOf(path).append("/").append(target);
        }
    }
    throw std::system_error(ELOOP, std::generic_category());
}

TFileWriter::TFileWriter(int descriptor) : descriptor_(descriptor), ownsDescriptor_(false) {
    QIODevice::open(QIODevice::WriteOnly);
}

TFileWriter::~TFileWriter() {
    Discard();
}

void TFileWriter::OpenNewFileBeside(const std::string& target, bool replaces) {
    RemoveNewFilesOnSignals();
    // Short enough for any file system's longest name.
    const std::string prefix = FolderOf(target) + "/." + NameOf(target).substr(0, 200) + ".";
    // The signals that remove new files wait until this one is known to their handler.
    sigset_t cleaning{};
    sigset_t before{};
    sigemptyset(&cleaning);
    for (const int signalNumber : CleaningSignals) {
        sigaddset(&cleaning, signalNumber);
    }
    ::pthread_sigmask(SIG_BLOCK, &cleaning, &before);
    int error = 0;
    for (int attempt = 0; descriptor_ < 0 && error == 0; ++attempt) {
        std::string name = prefix + RandomSuffix();
        // 0666 less the user's mask, as any new file.
        descriptor_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            newFile_ = std::move(name);
            Register(newFile_);
        } else if (errno != EEXIST || attempt == 100) {
            error = errno;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (error != 0) {
        Fail(error, replaces ? "no new file can be made in its folder" : nullptr);
    }
    target_ = target;
    replacesExisting_ = replaces;
}

void TFileWriter::Commit() {
    if (writeError_ != 0) {
        Fail(writeError_, nullptr);
    }
    if (!target_.empty()) {
        // What replaces a file is on the disk before it does.
        if (replacesExisting_ && ::fsync(descriptor_) != 0) {
            Fail(errno, nullptr);
        }
        // On Linux the descriptor is closed even when close is interrupted.
        if (::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
            Fail(errno, nullptr);
        }
        if (::rename(newFile_.c_str(), target_.c_str()) != 0) {
            Fail(errno, nullptr);
        }
        Unregister(newFile_);
        newFile_.clear();
    } else if (ownsDescriptor_ && ::close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR) {
        Fail(errno, nullptr);
    }
    QIODevice::close();
}

bool TFileWriter::IsTerminal() const {
    return descriptor_ >= 0 && ::isatty(descriptor_) == 1;
}

bool TFileWriter::isSequential() const {
    return target_.empty();
}

bool TFileWriter::seek(qint64 position) {
    return !isSequential() && QIODevice::seek(position) &&
           ::lseek(descriptor_, position, SEEK_SET) == position;
}

qint64 TFileWriter::size() const {
    struct stat status {};
    return !isSequential() && ::fstat(descriptor_, &status) == 0 ? status.st_size : 0;
}

qint64 TFileWriter::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

qint64 TFileWriter::writeData(const char* data, qint64 size) {
    qint64 written = 0;
    while (writeError_ == 0 && written < size) {
        const ssize_t part =
            ::write(descriptor_, data + written, static_cast<std::size_t>(size - written));
        if (part > 0) {
            written += part;
        } else if (part == 0 || errno != EINTR) {
            writeError_ = part == 0 ? EIO : errno;
            setErrorString(QString::fromStdString(std::generic_category().message(writeError_)));
        }
    }
    // After a failure the rest is dropped as if written, so that the writer of the data goes
    // on quietly instead of reporting the failure in its own words; Commit reports it.
    return size;
}

void TFileWriter::Discard() noexcept {
    if (descriptor_ >= 0 && ownsDescriptor_) {
        ::close(descriptor_);
    }
    descriptor_ = -1;
    if (!newFile_.empty()) {
        ::unlink(newFile_.c_str());
        Unregister(newFile_);
        newFile_.clear();
    }
}

void TFileWriter::Fail(int error, const char* what) {
    Discard();
    if (what != nullptr) {
        throw std::system_error(error, std::generic_category(), what);
    }
    throw std::system_error(error, std::generic_category());
}
