// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// The folder of --frames, which takes the frames of one run: frame-000001.png and on, each
// written whole. A folder that already holds frames is refused, so that the frames of two
// runs never mix (a film made of them would jump back in time); a missing one is made.
class TFrameFolder {
public:
    // Throws TOutputError when the folder cannot be made or read, or holds frames.
    explicit TFrameFolder(const std::string& folder);

    // Writes `picture`, with the texts it carries, as the next frame. Throws TOutputError.
    void Write(const QImage& picture);

    // True when `path` names a file that would be one of the frames in `folder`.
    static bool IsFrameIn(const std::string& path, const std::string& folder);

private:
    std::string folder_;
    std::uint64_t written_ = 0;
};
