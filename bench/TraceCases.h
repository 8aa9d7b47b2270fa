// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <cstdint>
#include <string>
#include <vector>

// The traces that the checks run on every build: the window's values, a trace that keeps
// moving, a body at rest, a trace outside the picture, runaways and random start values.
struct TTraceCase {
    std::string Name;
    TStartValues Values; // in Run's order
    std::uint64_t Ticks;
};

// The same cases, the same values to the bit, on every processor and standard library: the
// random values are made from a std::mt19937_64's integers by double arithmetic alone.
std::vector<TTraceCase> TraceCases();
