// SPDX-License-Identifier: MIT
#pragma once

#include "app/TraceFeed.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "platform/TPicture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

class TProgressLine;

// What a run came to.
struct TRunSummary {
    std::uint64_t Ticks = 0;     // ticks of the model, the one that ran away included
    std::uint64_t Crossings = 0; // counted crossings of the centre row
    // When the run watched the picture: the tick that last turned a pixel white (0 when none
    // did), and the white pixels of the window's 800 by 600 picture.
    std::uint64_t LastChange = 0;
    std::uint64_t WhitePixels = 0;
    bool RanAway = false;     // the motion left the range of the pixel coordinates
    TOscillatorModel Model{}; // the final state
};

struct TRunSettings {
    // None: until the window's picture has not changed for QuietTicks, checked every
    // CheckEvery ticks, and at most MaxTicks.
    std::optional<std::uint64_t> Ticks;
    // Whether to follow which pixels turn white, for LastChange and WhitePixels; always
    // without Ticks and with Frame. It costs a second walk of every segment.
    bool WatchPicture = false;
    // One line per tick when set: tick column row crossing. Throws TOutputError when it
    // cannot be written.
    std::ostream* TraceOut = nullptr;
    std::uint64_t FrameEvery = 0; // with Frame: its ticks apart, and once at the end
    std::function<void(std::uint64_t ticks)> Frame;
    TProgressLine* Progress = nullptr;
};

inline constexpr std::uint64_t CheckEvery = 4096;
inline constexpr std::uint64_t QuietTicks = 16 * CheckEvery;
inline constexpr std::uint64_t MaxTicks = 20'000'000;

// One run of the trace by the window's own tick into the window's 800 by 600 picture, which
// alone decides the crossings, when the picture last changed and when the run ends; other
// drawings follow it tick by tick.
class TRenderRun {
public:
    // Reads the start values as Run does. Throws Exception with the window's text when they
    // make no run: a value the model refuses, or a start beyond the pixel range.
    explicit TRenderRun(const TStartValues& values);

    // Adds a drawing told of every tick. Throws Exception when the start has no place in it.
    void Add(TTraceFeed& feed);

    TRunSummary Run(const TRunSettings& settings);

    const TPicture& Picture() const { return picture_; }

    // The white pixels of the picture, while and after a run that counts them (one that
    // watches the picture, runs without a tick count or writes frames); else none.
    std::optional<std::uint64_t> WhitePixels() const {
        return counting_ ? std::optional(whitePixels_) : std::nullopt;
    }

private:
    // Marks the pixels of the latest segment as drawn; true when one of them was new.
    bool MarkSegment();

    TSimulation simulation_{};
    TPicture picture_;
    TQZ_ParaLine line_;
    TQZ_ParaLine markLine_;
    std::vector<std::uint8_t> drawn_; // 1 for each pixel of the picture that is white
    std::uint64_t whitePixels_ = 0;
    bool counting_ = false;
    std::vector<TTraceFeed*> feeds_;
};
