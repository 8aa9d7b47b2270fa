// SPDX-License-Identifier: MIT
#pragma once

#include "core/Simulation.h"

// A run started from the window's start values, as Run starts it: read through
// ReadStartValues, then Start.
TSimulation StartedWindowSimulation();
