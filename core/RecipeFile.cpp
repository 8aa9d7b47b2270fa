// SPDX-License-Identifier: MIT
#include "core/RecipeFile.h"

#include "core/Exceptions.h"
#include "core/PictureTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

#if defined(_WIN32)
// Windows reads a file in binary mode only when told, has no named pipes among its paths,
// and counts a read in an unsigned int.
constexpr int OpenFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
using TReadCount = unsigned int;
#else
constexpr int OpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
using TReadCount = std::size_t;
#endif
// The most one read asks for, which every system's count holds.
constexpr std::size_t MaxRead = std::size_t{1} << 30;

std::string SystemReason(int error) {
    return std::strerror(error);
}

// A regular file opened for reading, as a TByteSource. Opened without waiting, so that a
// named pipe without a writer is refused instead of waited for.
class TFileSource : public TByteSource {
public:
    explicit TFileSource(const std::string& path) : name_(path) {
        descriptor_ = ::open(path.c_str(), OpenFlags);
        if (descriptor_ < 0) {
            Fail(errno);
        }
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) {
            Fail(errno);
        }
        if (S_ISDIR(status.st_mode)) {
            Fail(EISDIR);
        }
        if (!S_ISREG(status.st_mode)) {
            Close();
            throw Exception("cannot read '" + name_ + "': it is not a regular file");
        }
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;
    ~TFileSource() override { Close(); }

    std::size_t Read(char* data, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const auto count = ::read(descriptor_, data + done,
                                      static_cast<TReadCount>(std::min(size - done, MaxRead)));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                Fail(errno);
            }
            if (count == 0) {
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        position_ += done;
        return done;
    }

    bool Skip(std::uint64_t count) override {
        if (count > size_ - std::min(position_, size_)) {
            return false;
        }
        if (::lseek(descriptor_, static_cast<off_t>(count), SEEK_CUR) < 0) {
            Fail(errno);
        }
        position_ += count;
        return true;
    }

private:
    [[noreturn]] void Fail(int error) {
        Close();
        throw Exception("cannot read '" + name_ + "': " + SystemReason(error));
    }

    void Close() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
    }

    std::string name_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace

TPictureRecipe ReadRecipe(TByteSource& source, const std::string& name, const TInflater& inflate) {
    TPictureTexts texts;
    try {
        texts = ReadPictureTexts(source, inflate);
    } catch (const Exception& error) {
        throw Exception("cannot read the recipe of '" + name + "': " + error.Message());
    }
    if (!texts.IsPicture) {
        throw Exception("'" + name + "' is not a PNG, JPEG or SVG picture");
    }
    std::optional<TPictureRecipe> recipe;
    try {
        recipe = RecipeFromTexts([&texts](std::string_view key) {
            const auto found = texts.Texts.find(key);
            return found == texts.Texts.end() ? std::string() : found->second;
        });
    } catch (const Exception& error) {
        throw Exception("the recipe of '" + name + "' is damaged: " + error.Message());
    }
    if (!recipe) {
        throw Exception("the picture '" + name +
                        "' carries no start values (it was not written by Orbilux)");
    }
    return *recipe;
}

TPictureRecipe ReadRecipeFile(const std::string& path) {
    TFileSource file(path);
    return ReadRecipe(file, path);
}
