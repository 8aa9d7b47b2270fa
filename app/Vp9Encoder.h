// SPDX-License-Identifier: MIT
#pragma once

#include "app/FilmPlanes.h"

#include <cstdint>
#include <memory>
#include <vector>

// One encoded frame of the film.
struct TVp9Packet {
    std::vector<std::uint8_t> Data;
    bool Key = false;
    std::int64_t Pts = 0; // in frames of the film's rate
};

// libvpx's VP9 encoder, one frame of the film at a time. Lossy films are 4:2:0 of BT.709,
// quality held constant; lossless ones 4:4:4 in the picture's own red, green and blue
// (VP9's profile 1), which decode to the very pixels encoded. Each frame gives one packet:
// no frame is held back to look ahead, so what a frame shows is known when it is sent.
class TVp9Encoder {
public:
    // Throws TOutputError when libvpx refuses the settings.
    TVp9Encoder(int width, int height, int framesPerSecond, TFilmPlanes planes);
    ~TVp9Encoder();
    TVp9Encoder(const TVp9Encoder&) = delete;
    TVp9Encoder& operator=(const TVp9Encoder&) = delete;

    // Encodes a frame of FilmFrameBytes, shown from `pts` for `duration` frames; returns
    // the packets that are ready. Throws TOutputError.
    std::vector<TVp9Packet> Encode(std::vector<std::uint8_t>& frame, std::int64_t pts,
                                   std::uint64_t duration);
    // The packets still held by the encoder, at the end. Throws TOutputError.
    std::vector<TVp9Packet> Flush();

private:
    struct TCodec;
    std::vector<TVp9Packet> Packets();

    std::unique_ptr<TCodec> codec_;
    int width_;
    int height_;
    TFilmPlanes planes_;
};
