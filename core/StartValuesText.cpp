// SPDX-License-Identifier: MIT
#include "core/StartValuesText.h"

#include "core/Exceptions.h"
#include "core/NumberConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <system_error>

std::string RoundTripText(double value) {
    // to_chars without a precision gives the shortest text that parses back to the same
    // double under correct rounding, which StrToFloat does.
    std::array<char, 32> buffer{};
    const std::to_chars_result result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::string StartValuesText(const TStartValues& values) {
    std::string text;
    for (const double value : values) {
        if (!text.empty()) {
            text += ' ';
        }
        text += RoundTripText(value);
    }
    return text;
}

TStartValues ParseStartValuesText(std::string_view text) {
    const TFormatSettings dot;
    TStartValues values{};
    std::size_t count = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] == ' ') {
            ++position;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', position), text.size());
        if (count == values.size()) {
            throw Exception("more than twelve start values");
        }
        values[count++] = StrToFloat(text.substr(position, end - position), dot);
        position = end;
    }
    if (count != values.size()) {
        throw Exception("twelve start values are needed, and " + std::to_string(count) +
                        (count == 1 ? " was" : " were") + " given");
    }
    return values;
}
