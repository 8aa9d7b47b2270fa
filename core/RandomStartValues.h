// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/StartValues.h"

#include <array>
#include <cstdint>
#include <string>

// Where Randomise draws each start value from: a whole number of steps of 10^-Decimals from
// Least to Most, so that its text is short and reads back to the value drawn.
struct TRandomRange {
    double Least;
    double Most;
    int Decimals;
};

// The range of each start value, in the window's order A1 .. CV2 (DESIGN.md says why).
const std::array<TRandomRange, StartValueCount>& RandomStartValueRanges();

// Twelve start values drawn from `seed`, as the texts the boxes take, with the settings'
// decimal separator: the same texts for a seed on every platform.
std::array<std::string, StartValueCount> RandomStartValueTexts(std::uint64_t seed,
                                                               const TFormatSettings& settings);
