// SPDX-License-Identifier: MIT
#pragma once

#include <QIODevice>

#include <cstdint>
#include <string>
#include <vector>

// The colours a film's track says its frames hold, as players are to show them.
enum class TFilmColours {
    Bt709StudioRange, // Y'CbCr of BT.709, 16 to 235
    Rgb,              // the red, green and blue of sRGB, in full
};

// A WebM file of one VP9 video track, written as the frames come: the EBML header, the
// segment with its seek head, info and track, one cluster from each key frame on, and the
// cues of the key frames at the end, so a player can seek. The segment's size, the
// duration and the cues' place are written into the head at the end, so the device must
// be seekable (a file, or a buffer for a pipe). Times are in milliseconds.
class TWebmMuxer {
public:
    // Writes the head. Throws TOutputError when the device fails.
    TWebmMuxer(QIODevice& device, int width, int height, int framesPerSecond, TFilmColours colours,
               const std::string& program);

    // A frame shown from `milliseconds` on, later than the frame before. Throws TOutputError.
    void AddFrame(const std::vector<std::uint8_t>& frame, bool key, std::uint64_t milliseconds);

    // Ends the file: the last cluster, the cues and the head's sizes; the film lasts
    // `milliseconds`. Throws TOutputError.
    void Finish(std::uint64_t milliseconds);

private:
    using TBytes = std::vector<std::uint8_t>;

    void Write(const TBytes& bytes);
    void WriteAt(std::uint64_t position, const TBytes& bytes);
    std::uint64_t SegmentOffset() const;
    void EndCluster();

    QIODevice& device_;
    std::uint64_t segmentData_ = 0;    // where the segment's data starts in the file
    std::uint64_t durationAt_ = 0;     // where the duration's 8 bytes are
    std::uint64_t cuesPositionAt_ = 0; // where the seek head's 8 bytes for the cues are
    TBytes cluster_;                   // the blocks of the cluster being gathered
    std::uint64_t clusterTime_ = 0;
    bool clusterOpen_ = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> cues_; // time, cluster's position
};
