// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"

#include <cstdint>

// A state of a run's model and the ticks the run had made to reach it. The model is
// deterministic, so every later state of the same run is made again exactly by ticking on
// from here: a run keeps no copy of its state per tick to look back on.
struct TModelCheckpoint {
    TOscillatorModel Model{};
    std::uint64_t Ticks = 0;

    void Take(const TOscillatorModel& model, std::uint64_t ticks) {
        Model = model;
        Ticks = ticks;
    }

    // The state after `ticks` ticks of the run (at least Ticks).
    TOscillatorModel After(std::uint64_t ticks) const;
};
