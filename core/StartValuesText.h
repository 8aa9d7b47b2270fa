// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <string>
#include <string_view>

// The twelve start values as the command lines and the pictures' recipes carry them: each
// in the shortest decimal text that reads back to the same double ("." as separator, an
// exponent where that is shorter: "0.3", "1e+18"), separated by single spaces.

// The shortest text that StrToFloat with "." reads back to exactly `value` (finite).
std::string RoundTripText(double value);

std::string StartValuesText(const TStartValues& values);

// Reads twelve values separated by spaces, each through StrToFloat with ".". Throws
// EConvertError or EOverflow for a value that does not convert, and Exception when there
// are not exactly twelve.
TStartValues ParseStartValuesText(std::string_view text);
