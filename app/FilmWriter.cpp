// SPDX-License-Identifier: MIT
#include "app/FilmWriter.h"

#include "app/OutputFile.h"
#include "app/RenderErrors.h"
#include "core/Version.h"

// Turns pictures into a WebM film, encoding each run of equal frames once. Add keeps the newest
// distinct frame in held_, because its duration is known only when a different one comes or the
// film ends. EncodeHeld then passes it to the encoder, and Mux hands the packets to the muxer with
// their times in milliseconds. Finish must come last, as it encodes the frame still held.
TFilmWriter::TFilmWriter(TOutputFile& file, QSize size, int framesPerSecond, TFilmPlanes planes)
    : file_(file), device_(&file.Device()), framesPerSecond_(framesPerSecond), planes_(planes),
      encoder_(size.width(), size.height(), framesPerSecond, planes) {
    if (device_->isSequential()) {
        memory_.open(QIODevice::ReadWrite);
        device_ = &memory_;
    }
    muxer_ = std::make_unique<TWebmMuxer>(
        *device_, size.width(), size.height(), framesPerSecond,
        planes == TFilmPlanes::Gbr444 ? TFilmColours::Rgb : TFilmColours::Bt709StudioRange,
        "orbilux-render " + std::string(ProgramVersion));
}

void TFilmWriter::Add(const QImage& picture) {
    std::vector<std::uint8_t> frame = FilmFrameBytes(picture, planes_);
    ++frames_;
    if (frame == held_) {
        return;
    }
    if (!held_.empty()) {
        EncodeHeld(frames_ - 1);
    }
    // The new frame is already counted: if frames 0 to 2 are equal and 3 differs, frames_ is 4,
    // and the held one lasted 3 frames.
    held_ = std::move(frame);
    heldFrom_ = frames_ - 1;
}

void TFilmWriter::EncodeHeld(std::uint64_t until) {
    Mux(encoder_.Encode(held_, static_cast<std::int64_t>(heldFrom_), until - heldFrom_));
    ++encoded_;
}

void TFilmWriter::Mux(const std::vector<TVp9Packet>& packets) {
    for (const TVp9Packet& packet : packets) {
        muxer_->AddFrame(packet.Data, packet.Key,
                         Milliseconds(static_cast<std::uint64_t>(packet.Pts)));
    }
}

std::uint64_t TFilmWriter::Milliseconds(std::uint64_t frame) const {
    const auto rate = static_cast<std::uint64_t>(framesPerSecond_);
    // Rounded from the frame's number, so errors do not add up: at 30 a second, 33, 67, 100.
    return (frame * 1000 + rate / 2) / rate;
}

void TFilmWriter::Finish() {
    if (!held_.empty()) {
        EncodeHeld(frames_);
    }
    Mux(encoder_.Flush());
    muxer_->Finish(Milliseconds(frames_));
    if (device_ == &memory_) {
        file_.Write(memory_.data());
    }
    file_.Commit();
}
