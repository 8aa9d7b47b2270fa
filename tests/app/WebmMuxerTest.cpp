// SPDX-License-Identifier: MIT
// The renderer's WebM muxer read back by libwebm's own parser: the head's sizes and
// duration written at the end, the clusters and their block times, and the cues.
#include "app/WebmMuxer.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include <webm/buffer_reader.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

namespace {

// An in-memory file is written through the muxer, parsed again from its raw bytes, and compared
// with what went in. The parser drives TFilmParts, whose callbacks fire in file order: the
// segment's start has to come before its clusters, and a cluster before its blocks, because each
// later callback builds on a value stored by an earlier one. The test then checks the collected
// sizes, times, key flags and cue positions against the frames it fed to the muxer.
struct TBlock {
    std::uint64_t Time = 0;
    bool Key = false;
    std::uint64_t Size = 0;
};

// What the parser met.
class TFilmParts : public webm::Callback {
public:
    // Offset in the file of the first byte after the segment's header. Cluster positions are
    // measured from here, because that is how WebM cues give them.
    std::uint64_t SegmentData = 0;
    std::uint64_t SegmentSize = 0;
    webm::Info Info;
    webm::TrackEntry Track;
    std::vector<std::uint64_t> ClusterPositions;
    std::vector<std::uint64_t> ClusterTimes;
    std::vector<TBlock> Blocks;
    std::vector<webm::CuePoint> Cues;

    webm::Status OnSegmentBegin(const webm::ElementMetadata& metadata,
                                webm::Action* action) override {
        SegmentData = metadata.position + metadata.header_size;
        SegmentSize = metadata.size;
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
        Info = info;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnTrackEntry(const webm::ElementMetadata&,
                              const webm::TrackEntry& track) override {
        Track = track;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnClusterBegin(const webm::ElementMetadata& metadata, const webm::Cluster& cluster,
                                webm::Action* action) override {
        // The parser reports a position from the start of the file, so the segment's data offset
        // is taken off to make it comparable with a cue's cluster position.
        ClusterPositions.push_back(metadata.position - SegmentData);
        ClusterTimes.push_back(cluster.timecode.value());
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata& metadata,
                                    const webm::SimpleBlock& block, webm::Action* action) override {
        // A block's timecode is relative to its cluster, so the cluster's time is added to get the
        // film's time. The size covers the whole element body, block header included, and the
        // frame's bytes are skipped because only their count matters.
        Blocks.push_back({ClusterTimes.back() + static_cast<std::uint64_t>(block.timecode),
                          block.is_key_frame, metadata.size});
        *action = webm::Action::kSkip;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnCuePoint(const webm::ElementMetadata&, const webm::CuePoint& cue) override {
        Cues.push_back(cue);
        return webm::Status(webm::Status::kOkCompleted);
    }
};

TEST(WebmMuxer, WritesAFileThatLibwebmReadsWithItsSizesTimesAndCues) {
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    {
        // The inner scope ends the muxer's life before the buffer is read.
        TWebmMuxer muxer(file, 800, 600, 30, TFilmColours::Bt709StudioRange, "test 1");
        // A frame held for over thirty seconds ends its cluster without a key frame.
        const struct {
            std::uint64_t Time = 0;
            bool Key = false;
            std::size_t Size = 0;
        } frames[] = {{0, true, 100},
                      {33, false, 5},
                      {67, false, 7},
                      {31'000, false, 9},
                      {31'033, true, 300}};
        for (const auto& frame : frames) {
            muxer.AddFrame(std::vector<std::uint8_t>(frame.Size, 0x5A), frame.Key, frame.Time);
        }
        muxer.Finish(31'067);
    }
    const QByteArray& bytes = file.data();
    webm::BufferReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    TFilmParts parts;
    webm::WebmParser parser;
    ASSERT_TRUE(parser.Feed(&parts, &reader).completed_ok());

    // The segment has to end exactly where the file does; a size left at a provisional value would
    // break this sum.
    EXPECT_EQ(parts.SegmentData + parts.SegmentSize, static_cast<std::uint64_t>(bytes.size()));
    // One tick is 1,000,000 ns, or a millisecond, so the times passed to AddFrame and Finish come
    // back as the same numbers.
    EXPECT_EQ(parts.Info.timecode_scale.value(), 1'000'000U);
    EXPECT_EQ(parts.Info.duration.value(), 31'067.0);
    EXPECT_EQ(parts.Track.codec_id.value(), "V_VP9");
    EXPECT_EQ(parts.Track.video.value().pixel_width.value(), 800U);
    EXPECT_EQ(parts.Track.video.value().pixel_height.value(), 600U);
    // Nanoseconds for each frame at 30 frames a second: 1,000,000,000 / 30, with the fraction
    // dropped.
    EXPECT_EQ(parts.Track.default_duration.value(), 33'333'333U);
    const webm::Colour& colour = parts.Track.video.value().colour.value();
    EXPECT_EQ(colour.matrix_coefficients.value(), webm::MatrixCoefficients::kBt709);
    EXPECT_EQ(colour.range.value(), webm::Range::kBroadcast);

    // The frames at 33 and 67 stay in the cluster begun at 0. The one at 31,000 opens a cluster
    // although it is no key frame, and the key frame at 31,033 opens the third.
    EXPECT_EQ(parts.ClusterTimes, (std::vector<std::uint64_t>{0, 31'000, 31'033}));
    // Fatal on a mismatch, because the loop below uses the number of blocks to index two arrays of
    // five.
    ASSERT_EQ(parts.Blocks.size(), 5U);
    const std::uint64_t times[] = {0, 33, 67, 31'000, 31'033};
    const bool keys[] = {true, false, false, false, true};
    for (std::size_t i = 0; i < parts.Blocks.size(); ++i) {
        EXPECT_EQ(parts.Blocks[i].Time, times[i]) << i;
        EXPECT_EQ(parts.Blocks[i].Key, keys[i]) << i;
    }
    EXPECT_EQ(parts.Blocks[4].Size, 4U + 300U); // the track, the time and the flags first
    // A cue for each key frame, at its cluster.
    ASSERT_EQ(parts.Cues.size(), 2U);
    // Each pair is a cue's index and its cluster's index. The second cue belongs to cluster 2,
    // since cluster 1 begins with a frame that is not a key frame and so gets no cue.
    for (const auto& [cue, cluster] : {std::pair<std::size_t, std::size_t>{0, 0}, {1, 2}}) {
        EXPECT_EQ(parts.Cues[cue].time.value(), parts.ClusterTimes[cluster]);
        ASSERT_EQ(parts.Cues[cue].cue_track_positions.size(), 1U);
        const webm::CueTrackPositions& position = parts.Cues[cue].cue_track_positions[0].value();
        EXPECT_EQ(position.track.value(), 1U);
        EXPECT_EQ(position.cluster_position.value(), parts.ClusterPositions[cluster]);
    }
}

} // namespace
