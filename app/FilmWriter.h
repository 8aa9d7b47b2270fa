// SPDX-License-Identifier: MIT
#pragma once

#include "app/FilmPlanes.h"
#include "app/Vp9Encoder.h"
#include "app/WebmMuxer.h"

#include <QBuffer>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class TOutputFile;

// A WebM film of VP9 frames at a fixed rate, written into a file as the frames come. A
// frame that shows what the frame before showed is not encoded again: the one before is
// held for longer. A pipe or a device, which cannot be gone back in, gets the film made in
// memory first.
class TFilmWriter {
public:
    // Throws TOutputError.
    TFilmWriter(TOutputFile& file, QSize size, int framesPerSecond, TFilmPlanes planes);

    // The next frame, a picture of the film's size. Throws TOutputError.
    void Add(const QImage& picture);

    // Ends the film after the frames added, and commits its file. Throws TOutputError.
    void Finish();

    // The frames added, and those of them encoded.
    std::uint64_t Frames() const { return frames_; }
    std::uint64_t EncodedFrames() const { return encoded_; }

private:
    // Encodes the held frame, shown up to frame `until`.
    void EncodeHeld(std::uint64_t until);
    void Mux(const std::vector<TVp9Packet>& packets);
    std::uint64_t Milliseconds(std::uint64_t frame) const;

    TOutputFile& file_;
    QBuffer memory_;
    QIODevice* device_;
    int framesPerSecond_;
    TFilmPlanes planes_;
    TVp9Encoder encoder_;
    std::unique_ptr<TWebmMuxer> muxer_;
    std::vector<std::uint8_t> held_; // the frame not yet encoded, shown since frame heldFrom_
    std::uint64_t heldFrom_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t encoded_ = 0;
};
