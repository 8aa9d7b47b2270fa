// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"

// A drawing of the trace beside the window's picture, told the model's state at the start
// and after every tick.
class TTraceFeed {
public:
    virtual ~TTraceFeed() = default;
    // False when the start state has no place in the drawing's coordinates.
    virtual bool Start(const TOscillatorModel& model) = 0;
    // False when the motion has left the drawing's coordinates; nothing was drawn then.
    virtual bool Tick(const TOscillatorModel& model) = 0;
};
