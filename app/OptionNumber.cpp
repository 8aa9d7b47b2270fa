// SPDX-License-Identifier: MIT
#include "app/OptionNumber.h"

#include "core/Exceptions.h"
#include "core/FormatSettings.h"
#include "core/StrToFloat.h"

// Parses an option's number and checks its range, turning the parser's exception into an empty
// result so that callers can word their own error.
std::optional<double> PositiveUpTo(std::string_view text, double most) {
    try {
        const double value = StrToFloat(text, TFormatSettings{});
        if (value > 0 && value <= most) {
            return value;
        }
    } catch (const Exception&) {
        // not a number: no value
    }
    return std::nullopt;
}
