// SPDX-License-Identifier: MIT
#include "core/StartValuesText.h"

#include "core/Exceptions.h"
#include "core/FloatChars.h"
#include "core/StrToFloat.h"
#include "core/Words.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Turns the twelve start values into text and back with each finite double unchanged: values are
// written in their shortest round-trip form, joined by spaces or given the boxes' separator, and
// parsing splits the words, counts them and converts each, naming the value that fails.
std::string RoundTripText(double value) {
    // The shortest text that parses back to the same double under correct rounding, which
    // StrToFloat does.
    return FloatChars::ShortestText(value);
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

std::array<std::string, StartValueCount> StartValueBoxTexts(const TStartValues& values,
                                                            const TFormatSettings& settings) {
    std::array<std::string, StartValueCount> texts;
    for (std::size_t i = 0; i < values.size(); ++i) {
        texts[i] = RoundTripText(values[i]);
        // Only a point is swapped: with a comma as separator 0.5 becomes 0,5, while 1e+18 has no
        // point and stays as it is.
        const std::size_t point = texts[i].find('.');
        if (point != std::string::npos) {
            texts[i].replace(point, 1, settings.DecimalSeparator);
        }
    }
    return texts;
}

TStartValues ParseStartValueTexts(const std::vector<std::string_view>& texts) {
    // Checked before the loop, which indexes the twelve-element array by the text's position.
    if (texts.size() != StartValueCount) {
        throw Exception("expected 12 start values, got " + std::to_string(texts.size()));
    }
    const TFormatSettings dot;
    TStartValues values{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name(StartValueName(static_cast<TStartValue>(i)));
        try {
            values[i] = StrToFloat(texts[i], dot);
        } catch (const EConvertError&) {
            throw Exception(name + ": " + ShortQuoted(texts[i]) +
                            " is not a valid floating point value.");
        } catch (const Exception& error) {
            // Reached by a number beyond a double's range: 1e999 gives decimal exponent 1000, past
            // StrToFloat's limit of 310, so it throws EOverflow.
            throw Exception(name + ": " + ErrorBoxText(error.Message()));
        }
    }
    return values;
}

TStartValues ParseStartValuesText(std::string_view text) {
    return ParseStartValueTexts(SpaceSeparatedWords(text));
}
