// SPDX-License-Identifier: MIT
#include "core/RecipeFile.h"

#include "core/Exceptions.h"
#include "core/PictureTexts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#if defined(_WIN32)
#include <io.h>
#endif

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

// How the messages name the file: "'trace.png'", or "standard input".
struct TSourceName {
    std::string File;    // "'trace.png'"
    std::string Picture; // "the picture 'trace.png'"
};

TSourceName FileNamed(const std::string& path) {
    return {"'" + path + "'", "the picture '" + path + "'"};
}

// A file opened for reading, as a TByteSource: a regular file by its name, opened without
// waiting, so that a named pipe without a writer is refused instead of waited for; or an
// open descriptor (standard input), whatever it is, read from where it stands and passed
// over by reading when it cannot seek.
class TFileSource : public TByteSource {
public:
    explicit TFileSource(const std::string& path) : name_(FileNamed(path).File) {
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
            throw Exception("cannot read " + name_ + ": it is not a regular file");
        }
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    TFileSource(int descriptor, std::string name)
        : name_(std::move(name)), descriptor_(descriptor), ownsDescriptor_(false) {
#if defined(_WIN32)
        _setmode(descriptor, _O_BINARY);
#endif
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) {
            Fail(errno);
        }
        if (S_ISDIR(status.st_mode)) {
            Fail(EISDIR);
        }
        const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
        if (S_ISREG(status.st_mode) && position >= 0 && position <= status.st_size) {
            size_ = static_cast<std::uint64_t>(status.st_size);
            position_ = static_cast<std::uint64_t>(position);
        } else {
            seeks_ = false;
        }
    }
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;
    ~TFileSource() override {
        Close();
    }

    // Loops because one read may return less than asked for. A result shorter than size therefore
    // means the end of the file, which callers use to detect a truncated picture; an error throws
    // instead.
    std::size_t Read(char* data, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const auto count = ::read(descriptor_, data + done,
                                      static_cast<TReadCount>(std::min(size - done, MaxRead)));
            // A signal interrupted the call before any byte came: ask again.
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
        if (!seeks_) {
            return Drop(count) == count;
        }
        if (count > size_ - std::min(position_, size_)) {
            return false;
        }
        if (::lseek(descriptor_, static_cast<off_t>(count), SEEK_CUR) < 0) {
            Fail(errno);
        }
        position_ += count;
        return true;
    }

    // Reads what is left of a source that cannot seek, so that a writer into the pipe
    // finishes its picture instead of failing on a pipe without a reader.
    void ReadToEnd() {
        if (!seeks_) {
            Drop(std::numeric_limits<std::uint64_t>::max());
        }
    }

private:
    // Reads up to `count` bytes and drops them, in pieces, so that they cost no memory
    // however many they are. Returns how many there were.
    std::uint64_t Drop(std::uint64_t count) {
        std::array<char, 65536> piece{};
        std::uint64_t dropped = 0;
        while (dropped < count) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(count - dropped, piece.size()));
            const std::size_t read = Read(piece.data(), wanted);
            dropped += read;
            if (read < wanted) {
                break;
            }
        }
        return dropped;
    }

    [[noreturn]] void Fail(int error) {
        Close();
        throw Exception("cannot read " + name_ + ": " + SystemReason(error));
    }

    void Close() {
        if (descriptor_ >= 0 && ownsDescriptor_) {
            ::close(descriptor_);
        }
        descriptor_ = -1;
    }

    std::string name_; // as the messages name it
    int descriptor_ = -1;
    bool ownsDescriptor_ = true;
    bool seeks_ = true;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

TPictureRecipe ReadRecipeNamed(TByteSource& source, const TSourceName& name,
                               const TInflater& inflate = BuiltInInflater()) {
    TPictureTexts texts;
    try {
        texts = ReadPictureTexts(source, inflate);
    } catch (const Exception& error) {
        throw Exception("cannot read the recipe of " + name.File + ": " + error.Message());
    }
    if (!texts.IsPicture) {
        throw Exception(name.File + " is not a picture of a kind that carries a recipe (PNG, "
                                    "JPEG, SVG, PPM, PGM, PBM, XPM or XBM)");
    }
    std::optional<TPictureRecipe> recipe;
    try {
        recipe = RecipeFromTexts([&texts](std::string_view key) {
            const auto found = texts.Texts.find(key);
            return found == texts.Texts.end() ? std::string() : found->second;
        });
    } catch (const Exception& error) {
        throw Exception("the recipe of " + name.File + " is damaged: " + error.Message());
    }
    if (!recipe) {
        throw Exception(name.Picture + " carries no start values (it was not written by Orbilux)");
    }
    return *recipe;
}

} // namespace

TPictureRecipe ReadRecipe(TByteSource& source, const std::string& name, const TInflater& inflate) {
    return ReadRecipeNamed(source, FileNamed(name), inflate);
}

TPictureRecipe ReadRecipeFile(const std::string& path) {
    TFileSource file(path);
    return ReadRecipeNamed(file, FileNamed(path));
}

TPictureRecipe ReadRecipeStandardInput() {
    TFileSource input(STDIN_FILENO, "standard input");
    TPictureRecipe recipe =
        ReadRecipeNamed(input, {"standard input", "the picture on standard input"});
    input.ReadToEnd();
    return recipe;
}
