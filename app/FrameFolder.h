// SPDX-License-Identifier: MIT
#pragma once

#include "platform/PngEncoder.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

class TThreadPool;

// The folder of --frames, which takes the frames of one run: frame-000001.png and on, each
// written whole. A folder that already holds frames is refused, so that the frames of two
// runs never mix (a film made of them would jump back in time); a missing one is made.
class TFrameFolder {
public:
    // Throws TOutputError when the folder cannot be made or read, or holds frames. The
    // frames are encoded on `pool`'s threads.
    TFrameFolder(const std::string& folder, TThreadPool& pool);

    // Writes `picture`, with the texts it carries, as the next frame. A picture of the same
    // `version` as the frame before has its pixels, and takes their encoding from it: only
    // its texts are written anew. Throws TOutputError, and std::bad_alloc.
    void Write(const QImage& picture, std::uint64_t version);

    // True when `path` names a file that would be one of the frames in `folder`.
    static bool IsFrameIn(const std::string& path, const std::string& folder);

private:
    std::string folder_;
    TThreadPool& pool_;
    std::uint64_t written_ = 0;
    std::optional<std::uint64_t> encodedVersion_; // of the last frame's pixels
    TPngImageData encoded_;
};
