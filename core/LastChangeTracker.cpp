// SPDX-License-Identifier: MIT
#include "core/LastChangeTracker.h"

#include "core/ClippedWalk.h"
#include "core/TQZ_ParaLine.h"
#include "core/TraceGeometry.h"

#include <cstring>

namespace {

constexpr std::size_t RowBytes = std::size_t{Trace::Width} * TTraceRaster::BytesPerPixel;
constexpr std::size_t Rows = Trace::Height;
constexpr std::size_t PictureBytes = RowBytes * Rows;
constexpr TPixelRect Inside{0, 0, Trace::Width, Trace::Height};

} // namespace

void TLastChangeTracker::Copy(TTraceRaster picture, std::vector<std::uint8_t>& copy) {
    copy.resize(PictureBytes);
    for (std::size_t y = 0; y < Rows; ++y) {
        std::memcpy(copy.data() + y * RowBytes,
                    picture.Bits + static_cast<std::ptrdiff_t>(y) * picture.BytesPerLine, RowBytes);
    }
}

bool TLastChangeTracker::Same(TTraceRaster picture, const std::vector<std::uint8_t>& copy) {
    for (std::size_t y = 0; y < Rows; ++y) {
        if (std::memcmp(copy.data() + y * RowBytes,
                        picture.Bits + static_cast<std::ptrdiff_t>(y) * picture.BytesPerLine,
                        RowBytes) != 0) {
            return false;
        }
    }
    return true;
}

void TLastChangeTracker::Start(const TSimulation& simulation, TTraceRaster picture) {
    // Both copies are had here, so that a refresh allocates nothing and cannot fail.
    beforeChange_.Picture.resize(PictureBytes);
    latest_.Simulation = simulation;
    latest_.Ticks = 0;
    Copy(picture, latest_.Picture);
    changedBy_ = 0;
    answered_ = false;
}

void TLastChangeTracker::Refresh(const TSimulation& simulation, std::uint64_t ticks,
                                 TTraceRaster picture) {
    if (latest_.Picture.empty()) {
        return; // no run yet
    }
    if (!Same(picture, latest_.Picture)) {
        // The buffers change places: the latest copy becomes the one before the change.
        std::swap(beforeChange_, latest_);
        changedBy_ = ticks;
        Copy(picture, latest_.Picture);
    }
    // An unchanged picture is still the copy's, so the copy stands for this refresh too.
    latest_.Simulation = simulation;
    latest_.Ticks = ticks;
}

std::uint64_t TLastChangeTracker::LastChange(std::uint64_t ticks, TTraceRaster picture) {
    if (latest_.Picture.empty()) {
        return 0; // no run yet
    }
    const bool sinceLatest = !Same(picture, latest_.Picture);
    if (!sinceLatest && changedBy_ == 0) {
        return 0;
    }
    const TMoment& from = sinceLatest ? latest_ : beforeChange_;
    const std::uint64_t to = sinceLatest ? ticks : changedBy_;
    if (!answered_ || answeredFrom_ != from.Ticks || answeredTo_ != to) {
        answer_ = LastChangeAfter(from, to);
        answeredFrom_ = from.Ticks;
        answeredTo_ = to;
        answered_ = true;
    }
    return answer_;
}

std::uint64_t TLastChangeTracker::LastChangeAfter(const TMoment& from, std::uint64_t ticks) {
    // The run is made again from `from` by its own tick, which draws into a scratch picture;
    // a copy of the picture as it stood then marks what each tick's segment adds.
    std::vector<std::uint8_t> marks = from.Picture;
    std::vector<std::uint8_t> scratch(PictureBytes);
    const TTraceRaster marked{marks.data(), RowBytes};
    const TTraceRaster sink{scratch.data(), RowBytes};
    TSimulation simulation = from.Simulation;
    TQZ_ParaLine line;
    TQZ_ParaLine markLine;
    std::uint64_t last = ticks; // all of them, should no tick have changed it
    for (std::uint64_t tick = from.Ticks + 1; tick <= ticks; ++tick) {
        if (simulation.Tick(line, sink) == TTickOutcome::Runaway) {
            break;
        }
        bool changed = false;
        markLine.SetEnds(simulation.OldPixX, simulation.OldPixY, simulation.PixX, simulation.PixY);
        WalkInside(markLine, Inside, [&](std::int32_t x, std::int32_t y) {
            if (marked.Pixel(x, y) != clWhite) {
                marked.SetPixel(x, y, clWhite);
                changed = true;
            }
        });
        if (changed) {
            last = tick;
        }
    }
    return last;
}
