// SPDX-License-Identifier: MIT
#include "core/ModelCheckpoint.h"

// Ticks a copy of the model forward, leaving the checkpoint reusable.
TOscillatorModel TModelCheckpoint::After(std::uint64_t ticks) const {
    TOscillatorModel model = Model;
    // Makes no tick when ticks <= Ticks.
    for (std::uint64_t tick = Ticks; tick < ticks; ++tick) {
        model.Tick();
    }
    return model;
}
