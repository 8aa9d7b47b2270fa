// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// How a film's frames hold their pixels, as VP9 takes them.
enum class TFilmPlanes {
    // 4:2:0 luma and chroma of BT.709 in studio range, which every player shows: chroma on
    // squares of two by two pixels, so a thin coloured line loses some of its colour.
    Yuv420,
    // The green, blue and red planes as they are, 4:4:4, for lossless films whose frames
    // decode to the picture's very pixels.
    Gbr444,
};

// The bytes of one frame of `picture` (opaque, of even width and height): the three planes
// one after the other, each row without padding.
std::vector<std::uint8_t> FilmFrameBytes(const QImage& picture, TFilmPlanes planes);
