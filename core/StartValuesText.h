// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/StartValues.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The twelve start values as the command lines and the pictures' recipes carry them: each
// in the shortest decimal text that reads back to the same double ("." as separator, an
// exponent where that is shorter: "0.3", "1e+18"), separated by single spaces.

// The shortest text that StrToFloat with "." reads back to exactly `value` (finite).
std::string RoundTripText(double value);

std::string StartValuesText(const TStartValues& values);

// The twelve values as texts for the window's or the page's boxes: each value's shortest
// text with the settings' decimal separator, which the boxes read back to the same double.
std::array<std::string, StartValueCount> StartValueBoxTexts(const TStartValues& values,
                                                            const TFormatSettings& settings);

// Reads twelve texts, each through StrToFloat with ".". Throws Exception when there are not
// exactly twelve ("expected 12 start values, got 3") or one does not convert; the message
// then names the value ("CX2: '16,05' is not a valid floating point value.").
TStartValues ParseStartValueTexts(const std::vector<std::string_view>& texts);

// The same for twelve texts separated by spaces, as a recipe carries them.
TStartValues ParseStartValuesText(std::string_view text);
