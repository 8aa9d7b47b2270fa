// SPDX-License-Identifier: MIT
#include "tests/support/WindowStartValues.h"

#include "core/StartValues.h"
#include "core/StrToFloat.h"

#include <cstddef>

// Converts the window's opening texts by position, so text i becomes value i, and hands the
// resulting array to the model through ReadStartValues.
TStartValues WindowStartValues() {
    TStartValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = StrToFloat(WindowStartTexts[i], TFormatSettings{});
    }
    return values;
}

void ReadWindowStartValues(TOscillatorModel& model) {
    ReadStartValues(model, WindowStartValues());
}
