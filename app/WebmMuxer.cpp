// SPDX-License-Identifier: MIT
#include "app/WebmMuxer.h"

#include "app/RenderErrors.h"

#include <bit>
#include <cstring>
#include <initializer_list>

namespace {

using TBytes = std::vector<std::uint8_t>;

// The element IDs of Matroska that a WebM file of one video track takes.
namespace Id {
// Each ID already contains the marker bits that tell its length, so it is written as it stands,
// unlike a size, which SizeBytes has to mark.
constexpr std::uint32_t Ebml = 0x1A45DFA3, EbmlVersion = 0x4286, EbmlReadVersion = 0x42F7,
                        EbmlMaxIdLength = 0x42F2, EbmlMaxSizeLength = 0x42F3, DocType = 0x4282,
                        DocTypeVersion = 0x4287, DocTypeReadVersion = 0x4285;
constexpr std::uint32_t Segment = 0x18538067, SeekHead = 0x114D9B74, Seek = 0x4DBB, SeekId = 0x53AB,
                        SeekPosition = 0x53AC;
constexpr std::uint32_t Info = 0x1549A966, TimecodeScale = 0x2AD7B1, Duration = 0x4489,
                        MuxingApp = 0x4D80, WritingApp = 0x5741;
constexpr std::uint32_t Tracks = 0x1654AE6B, TrackEntry = 0xAE, TrackNumber = 0xD7,
                        TrackUid = 0x73C5, TrackType = 0x83, CodecId = 0x86, FlagLacing = 0x9C,
                        DefaultDuration = 0x23E383, Video = 0xE0, PixelWidth = 0xB0,
                        PixelHeight = 0xBA, Colour = 0x55B0, MatrixCoefficients = 0x55B1,
                        Range = 0x55B9, TransferCharacteristics = 0x55BA, Primaries = 0x55BB;
constexpr std::uint32_t Cluster = 0x1F43B675, Timecode = 0xE7, SimpleBlock = 0xA3;
constexpr std::uint32_t Cues = 0x1C53BB6B, CuePoint = 0xBB, CueTime = 0xB3,
                        CueTrackPositions = 0xB7, CueTrack = 0xF7, CueClusterPosition = 0xF1;
} // namespace Id

// A block's time is 16 bits after its cluster's: a new cluster comes well before that.
constexpr std::uint64_t LongestCluster = 30'000;
// The top bit of a SimpleBlock's flags byte, telling readers that decoding can start there.
constexpr std::uint8_t KeyFlag = 0x80;

void Append(TBytes& to, const TBytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// Drops the leading zero bytes and keeps later ones: 0x2AD7B1 gives the three bytes 2A D7 B1.
TBytes IdBytes(std::uint32_t id) {
    TBytes bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>(id >> static_cast<unsigned>(shift));
        if (byte != 0 || !bytes.empty()) {
            bytes.push_back(byte);
        }
    }
    return bytes;
}

// An element's size as EBML's variable-length number, in as few bytes as it takes, or in
// `length` bytes.
TBytes SizeBytes(std::uint64_t size, int length = 0) {
    // A number of n bytes carries 7n bits, and all of them set is reserved for an unknown size,
    // hence the minus one: 126 fits one byte, FE, while 127 takes two, 40 7F.
    if (length == 0) {
        length = 1;
        while (length < 8 &&
               size >= (std::uint64_t{1} << (7U * static_cast<unsigned>(length))) - 1) {
            ++length;
        }
    }
    TBytes bytes(static_cast<std::size_t>(length));
    for (int i = length - 1; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size);
        size >>= 8U;
    }
    // The marker bit's place tells the length: 0x80 for one byte, 0x01 for eight. A length given
    // by the caller must leave this bit free, so eight bytes hold sizes below 2^56 - 1.
    bytes[0] |= static_cast<std::uint8_t>(0x80U >> static_cast<unsigned>(length - 1));
    return bytes;
}

// The payload must be complete, since its size goes before it. Nested elements are therefore built
// from the inside out, in memory.
TBytes Element(std::uint32_t id, const TBytes& payload) {
    TBytes bytes = IdBytes(id);
    Append(bytes, SizeBytes(payload.size()));
    Append(bytes, payload);
    return bytes;
}

// The parts are laid down in the order of the list, which is their order in the file.
TBytes Join(std::initializer_list<TBytes> parts) {
    TBytes bytes;
    for (const TBytes& part : parts) {
        Append(bytes, part);
    }
    return bytes;
}

// A big-endian number in `length` bytes, or in as few as it takes.
TBytes NumberBytes(std::uint64_t value, int length = 0) {
    // Zero still takes one byte. 300 takes two, 01 2C.
    if (length == 0) {
        length = 1;
        while (length < 8 && (value >> (8U * static_cast<unsigned>(length))) != 0) {
            ++length;
        }
    }
    TBytes bytes(static_cast<std::size_t>(length));
    for (int i = length - 1; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
        value >>= 8U;
    }
    return bytes;
}

// A fixed length keeps the element's size the same whatever the value, which a field filled in
// later needs.
TBytes Unsigned(std::uint32_t id, std::uint64_t value, int length = 0) {
    return Element(id, NumberBytes(value, length));
}

TBytes Text(std::uint32_t id, const std::string& text) {
    return Element(id, TBytes(text.begin(), text.end()));
}

// Writes the double's bit pattern, high byte first, always in eight bytes, so the 0 written at the
// start and the real duration take the same room: 10000 gives 40 C3 88 and five zero bytes.
TBytes FloatBytes(double value) {
    return NumberBytes(std::bit_cast<std::uint64_t>(value), 8);
}

} // namespace

// Writes all that comes before the first cluster and notes where three values unknown until the
// end belong: the segment's size, the position of the cues and the duration. Finish goes back to
// fill them in, so the device must allow seeking.
TWebmMuxer::TWebmMuxer(QIODevice& device, int width, int height, int framesPerSecond,
                       TFilmColours colours, const std::string& program)
    : device_(device) {
    Write(Element(Id::Ebml,
                  Join({Unsigned(Id::EbmlVersion, 1), Unsigned(Id::EbmlReadVersion, 1),
                        Unsigned(Id::EbmlMaxIdLength, 4), Unsigned(Id::EbmlMaxSizeLength, 8),
                        Text(Id::DocType, "webm"), Unsigned(Id::DocTypeVersion, 4),
                        Unsigned(Id::DocTypeReadVersion, 2)})));
    // The segment's size, known at the end, in a size field of eight bytes.
    Write(Join({IdBytes(Id::Segment), SizeBytes(0, 8)}));
    // Positions in the seek head and the cues count from here, not from the start of the file.
    segmentData_ = static_cast<std::uint64_t>(device_.pos());

    const bool rgb = colours == TFilmColours::Rgb;
    // A million nanoseconds to the unit: every time below is in milliseconds.
    const TBytes timecodeScale = Unsigned(Id::TimecodeScale, 1'000'000);
    const TBytes infoPayload = Join({timecodeScale, Element(Id::Duration, FloatBytes(0)),
                                     Text(Id::MuxingApp, program), Text(Id::WritingApp, program)});
    // The info's size field grows with the length of the program's name, so the place of the
    // duration within it is computed rather than fixed.
    const TBytes info = Element(Id::Info, infoPayload);
    // The duration's eight bytes follow the info's ID and size, the time scale, and the
    // duration's own ID and size.
    const std::size_t durationInInfo = IdBytes(Id::Info).size() +
                                       SizeBytes(infoPayload.size()).size() + timecodeScale.size() +
                                       IdBytes(Id::Duration).size() + 1;
    // The labels agree with those the encoder gives the stream: for RGB the identity matrix, full
    // range and the sRGB curve, else BT.709 in limited range. Both share the primaries of BT.709.
    const TBytes colour = Element(
        Id::Colour,
        Join({Unsigned(Id::MatrixCoefficients, rgb ? 0 : 1), Unsigned(Id::Range, rgb ? 2 : 1),
              Unsigned(Id::TransferCharacteristics, rgb ? 13 : 1), Unsigned(Id::Primaries, 1)}));
    // Track number 1 is repeated in each block and cue. The default duration is rounded down,
    // 33333333 nanoseconds at 30 frames a second, without drift, as each block carries its own
    // time. The rate must not be zero, since it divides here.
    const TBytes tracks = Element(
        Id::Tracks,
        Element(
            Id::TrackEntry,
            Join({Unsigned(Id::TrackNumber, 1), Unsigned(Id::TrackUid, 1),
                  Unsigned(Id::TrackType, 1), Text(Id::CodecId, "V_VP9"),
                  Unsigned(Id::FlagLacing, 0),
                  Unsigned(Id::DefaultDuration, std::uint64_t{1'000'000'000} /
                                                    static_cast<std::uint64_t>(framesPerSecond)),
                  Element(Id::Video,
                          Join({Unsigned(Id::PixelWidth, static_cast<std::uint64_t>(width)),
                                Unsigned(Id::PixelHeight, static_cast<std::uint64_t>(height)),
                                colour}))})));
    // The seek head first, its positions of eight bytes each, so its size is known now.
    const auto seek = [](std::uint32_t id, std::uint64_t position) {
        return Element(Id::Seek, Join({Element(Id::SeekId, IdBytes(id)),
                                       Unsigned(Id::SeekPosition, position, 8)}));
    };
    // The positions depend on the seek head's size, so it is first measured with zeros in their
    // place.
    const std::size_t seekHeadSize =
        Element(Id::SeekHead, Join({seek(Id::Info, 0), seek(Id::Tracks, 0), seek(Id::Cues, 0)}))
            .size();
    // Info follows the seek head directly and the tracks follow Info, so the three writes below
    // must keep this order. The cues' entry must stay last, because its position is found by
    // counting eight bytes back from the end.
    const TBytes seekHead = Element(
        Id::SeekHead, Join({seek(Id::Info, seekHeadSize),
                            seek(Id::Tracks, seekHeadSize + info.size()), seek(Id::Cues, 0)}));
    // The cues' position is the seek head's last eight bytes.
    cuesPositionAt_ = segmentData_ + seekHead.size() - 8;
    Write(seekHead);
    // Taken after the seek head is written and before Info is, while the device stands at Info's
    // first byte.
    durationAt_ = static_cast<std::uint64_t>(device_.pos()) + durationInInfo;
    Write(info);
    Write(tracks);
}

std::uint64_t TWebmMuxer::SegmentOffset() const {
    return static_cast<std::uint64_t>(device_.pos()) - segmentData_;
}

// Gathers frames in memory, one cluster at a time, and writes a cluster when the next one starts
// or the film ends. A key frame starts a new cluster, as does a frame over 30 seconds after the
// cluster's first: with a start at 5000, a frame at 35000 still joins and one at 35001 does not.
void TWebmMuxer::AddFrame(const std::vector<std::uint8_t>& frame, bool key,
                          std::uint64_t milliseconds) {
    if (clusterOpen_ && (key || milliseconds - clusterTime_ > LongestCluster)) {
        EndCluster();
    }
    if (!clusterOpen_) {
        clusterOpen_ = true;
        clusterTime_ = milliseconds;
        cluster_ = Unsigned(Id::Timecode, milliseconds);
        // Cues point at clusters that begin with a key frame, where decoding can start. Nothing is
        // written before the cluster itself, so the device's present position is where the cluster
        // will begin.
        if (key) {
            cues_.emplace_back(milliseconds, SegmentOffset());
        }
    }
    // At most 30000 here, which fits the block's signed 16 bits.
    const auto relative = static_cast<std::uint16_t>(milliseconds - clusterTime_);
    // The block's head is the track number 1 as a variable-length number, the time high byte
    // first, and the flags. A frame 1000 ms into its cluster gives 81 03 E8 00.
    TBytes block = {0x81, static_cast<std::uint8_t>(relative >> 8U),
                    static_cast<std::uint8_t>(relative), key ? KeyFlag : std::uint8_t{0}};
    Append(block, frame);
    Append(cluster_, Element(Id::SimpleBlock, block));
}

// The cluster's size is known only now, so it is written whole.
void TWebmMuxer::EndCluster() {
    Write(Element(Id::Cluster, cluster_));
    cluster_.clear();
    clusterOpen_ = false;
}

// Must come once, after the last frame. The time given becomes the film's duration as it is, so it
// has to include how long the last frame is shown.
void TWebmMuxer::Finish(std::uint64_t milliseconds) {
    if (clusterOpen_) {
        EndCluster();
    }
    // Read after the last cluster is out, since the cues follow it.
    const std::uint64_t cuesPosition = SegmentOffset();
    TBytes points;
    for (const auto& [time, position] : cues_) {
        Append(points,
               Element(Id::CuePoint,
                       Join({Unsigned(Id::CueTime, time),
                             Element(Id::CueTrackPositions,
                                     Join({Unsigned(Id::CueTrack, 1),
                                           Unsigned(Id::CueClusterPosition, position)}))})));
    }
    Write(Element(Id::Cues, points));
    // The end is noted before the jumps back, as each of them moves the device's position.
    const std::uint64_t end = static_cast<std::uint64_t>(device_.pos());
    // The size field is the eight bytes just before the segment's data, and the size counts that
    // data without the field or the ID.
    WriteAt(segmentData_ - 8, SizeBytes(end - segmentData_, 8));
    WriteAt(cuesPositionAt_, NumberBytes(cuesPosition, 8));
    WriteAt(durationAt_, FloatBytes(static_cast<double>(milliseconds)));
    // Leaves the device at the end of the film again, not behind the duration in its head.
    if (!device_.seek(static_cast<qint64>(end))) {
        throw TOutputError("cannot write the film: its file cannot be gone back in");
    }
}

void TWebmMuxer::Write(const TBytes& bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    // A short write counts as a failure too, since a gap would put every later position wrong.
    if (device_.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        throw TOutputError("cannot write the film: " + device_.errorString().toStdString());
    }
}

// Overwrites in place and inserts nothing, so the bytes must be exactly as many as the field was
// given at the start. The device is left just behind them.
void TWebmMuxer::WriteAt(std::uint64_t position, const TBytes& bytes) {
    if (!device_.seek(static_cast<qint64>(position))) {
        throw TOutputError("cannot write the film: its file cannot be gone back in");
    }
    Write(bytes);
}
