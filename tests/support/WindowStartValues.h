// SPDX-License-Identifier: MIT
#pragma once

#include "core/ComponentTable.h"
#include "core/OscillatorModel.h"
#include "core/StartValues.h"

#include <array>
#include <string_view>

// The texts the window's twelve start-value boxes hold when it opens, in Run's order.
inline const std::array<std::string_view, StartValueCount> WindowStartTexts = StartBoxTexts();

// Those texts as numbers, read with "." as the decimal separator.
TStartValues WindowStartValues();

// Sets the model from those values through ReadStartValues, as Run does.
void ReadWindowStartValues(TOscillatorModel& model);
