// SPDX-License-Identifier: MIT
#include "tests/support/WindowSimulation.h"

#include "tests/support/WindowStartValues.h"

#include <cstdlib>

TSimulation StartedWindowSimulation() {
    TSimulation simulation{};
    ReadWindowStartValues(simulation.Model);
    if (!simulation.Start()) {
        std::abort(); // the window's own values always have a start pixel
    }
    return simulation;
}
