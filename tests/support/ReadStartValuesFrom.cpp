// SPDX-License-Identifier: MIT
#include "tests/support/ReadStartValuesFrom.h"

#include <cstddef>

// Gives ReadStartValues a reader that indexes the array by each start value's enumerator.
void ReadStartValuesFrom(const TStartValues& values, TOscillatorModel& model) {
    ReadStartValues(
        model, [&values](TStartValue value) { return values[static_cast<std::size_t>(value)]; });
}
