// SPDX-License-Identifier: MIT
#pragma once

#include "core/Simulation.h"
#include "core/TraceRaster.h"

#include <cstdint>
#include <vector>

// Finds the tick that last changed a run's Trace::Width by Trace::Height picture, so that a
// recipe can name the ticks that make the picture and not every tick the run went on
// after it had stopped changing. The tick itself is not asked to help, as it runs millions
// of times a second: at each refresh the picture is compared with its copy of the refresh
// before, and only when the tick is asked for are the ticks between the latest two refreshes
// that differ (or since the latest refresh, when the picture has changed after it) made
// again, at most a refresh's worth of them.
class TLastChangeTracker {
public:
    // Run: `simulation` as Start left it, `picture` cleared.
    void Start(const TSimulation& simulation, TTraceRaster picture);

    // A refresh after `ticks` ticks, `simulation` and `picture` as they stand.
    void Refresh(const TSimulation& simulation, std::uint64_t ticks, TTraceRaster picture);

    // The tick that last turned a pixel of `picture` white, `picture` as it stands after
    // `ticks` ticks of the run; 0 when none did.
    std::uint64_t LastChange(std::uint64_t ticks, TTraceRaster picture);

private:
    // The run as it stood at a refresh: enough to make every later tick again.
    struct TMoment {
        TSimulation Simulation{};
        std::uint64_t Ticks = 0;
        std::vector<std::uint8_t> Picture; // its rows one after the other
    };

    static void Copy(TTraceRaster picture, std::vector<std::uint8_t>& copy);
    static bool Same(TTraceRaster picture, const std::vector<std::uint8_t>& copy);
    // The last tick after `from`, up to `ticks`, that changed the picture.
    static std::uint64_t LastChangeAfter(const TMoment& from, std::uint64_t ticks);

    TMoment latest_;       // the latest refresh
    TMoment beforeChange_; // the refresh before the latest one that found the picture changed
    std::uint64_t changedBy_ = 0; // ... and that one's ticks; 0 when no refresh found a change
    // The latest answer, kept while nothing has changed since.
    std::uint64_t answeredFrom_ = 0;
    std::uint64_t answeredTo_ = 0;
    std::uint64_t answer_ = 0;
    bool answered_ = false;
};
