// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"
#include "core/StartValues.h"

#include <array>
#include <string_view>

// The texts the window's twelve start-value boxes hold when it opens, in Run's order.
inline constexpr std::array<std::string_view, StartValueCount> WindowStartTexts = {
    "300", "150", "0", "135", "1", "1", "100", "50", "0", "45", "16.05", "1"};

// Those texts as numbers, read with "." as the decimal separator.
TStartValues WindowStartValues();

// Sets the model from those values through ReadStartValues, as Run does.
void ReadWindowStartValues(TOscillatorModel& model);
