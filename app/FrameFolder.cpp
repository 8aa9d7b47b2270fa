// SPDX-License-Identifier: MIT
#include "app/FrameFolder.h"

#include "app/OutputFile.h"
#include "app/RenderErrors.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// Writes a run's pictures as numbered PNG files into a folder of their own. The constructor makes
// the folder and looks through it for names IsFrameName accepts, before anything is written. Write
// then counts up from 1 and keeps the last encoding for pictures of the same version. IsFrameIn
// applies the same test of names to a path given elsewhere.
constexpr std::string_view Prefix = "frame-";
constexpr std::string_view Extension = ".png";

std::string FrameName(std::uint64_t number) {
    char name[32];
    // Six digits at least, more when needed; the longest 64-bit number has 20, which makes 31
    // bytes with the final zero.
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(number));
    return name;
}

// Whatever a run of any length would name a frame: "frame-" and digits, then ".png".
bool IsFrameName(std::string_view name) {
    // The size check refuses "frame-.png", which has no digits for the search below to fault.
    if (!name.starts_with(Prefix) || !name.ends_with(Extension) ||
        name.size() == Prefix.size() + Extension.size()) {
        return false;
    }
    const std::string_view digits =
        name.substr(Prefix.size(), name.size() - Prefix.size() - Extension.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

[[noreturn]] void Refuse(const std::string& folder, const std::string& reason) {
    throw TOutputError("cannot write frames into the folder '" + folder + "': " + reason);
}

} // namespace

TFrameFolder::TFrameFolder(const std::string& folder, TThreadPool& pool)
    : folder_(folder), pool_(pool) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw TOutputError("cannot make the folder '" + folder + "': " + error.message());
    }
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (IsFrameName(name)) {
            Refuse(folder, "it holds the frames of an earlier run (" + name +
                               "); remove them or give another folder");
        }
    }
    // A failed step ends the loop just as the folder's end does; without this check a folder read
    // only in part would pass as free of frames.
    if (error) {
        Refuse(folder, error.message());
    }
}

void TFrameFolder::Write(const QImage& picture, std::uint64_t version) {
    TOutputFile frame((std::filesystem::path(folder_) / FrameName(++written_)).string());
    if (encodedVersion_ != version) {
        encodedVersion_.reset(); // until the new encoding is whole
        encoded_ = EncodePngImage(picture, pool_);
        encodedVersion_ = version;
    }
    WritePng(frame.Device(), encoded_, picture);
    frame.Commit();
}

bool TFrameFolder::IsFrameIn(const std::string& path, const std::string& folder) {
    const std::filesystem::path file(path);
    // A bare file name has no parent path and stands for the current folder, so "." is compared.
    return path != "-" && IsFrameName(file.filename().string()) &&
           NameOneFile(file.parent_path().empty() ? "." : file.parent_path().string(), folder);
}
