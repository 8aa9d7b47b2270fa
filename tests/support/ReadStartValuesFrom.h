// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"
#include "core/StartValues.h"

// Sets the model from twelve values given in Run's order, through ReadStartValues; throws
// what it throws.
void ReadStartValuesFrom(const TStartValues& values, TOscillatorModel& model);
