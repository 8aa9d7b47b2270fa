// SPDX-License-Identifier: MIT
#pragma once

#include "core/OscillatorModel.h"

#include <array>
#include <functional>
#include <string_view>

// The twelve start values, in the order Run reads them.
enum class TStartValue { A1, B1, Phase1, Angle1, CX1, CV1, A2, B2, Phase2, Angle2, CX2, CV2 };

inline constexpr int StartValueCount = 12;

// The twelve values as read, in that order (Phase and Angle in degrees).
using TStartValues = std::array<double, StartValueCount>;

// The name of a start value's box, as the window calls it.
std::string_view StartValueName(TStartValue value);

// Reads the twelve start values through `read` and sets the model from them, one step at
// a time in Run's order: A, B, Phase (to radians), Angle of body #1, its start state, its
// CX and CV; then the same for body #2. An exception from `read` ends the reading there:
// what the steps before it wrote stays written.
void ReadStartValues(TOscillatorModel& model, const std::function<double(TStartValue)>& read);

// The same from twelve values already read, in that order.
void ReadStartValues(TOscillatorModel& model, const TStartValues& values);

struct TSimulation;

// Reads `values` into the simulation's model and starts it, as Run does: the one check of
// start values that both programs make before they run or take them. Throws Exception with
// the window's text when they make no run: a value the model refuses, or a start beyond
// the pixel range.
void StartSimulation(TSimulation& simulation, const TStartValues& values);
