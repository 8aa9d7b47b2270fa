// SPDX-License-Identifier: MIT
// Any bytes, read as a number with ".", "," and a two-byte separator (U+066B) in turn.
// Properties: StrToFloat accepts exactly the number grammar, decided here by a recogniser
// of its own; an accepted text gives, to the bit, what the correctly rounding from_chars
// gives for the same number written with "."; a rejected text raises EConvertError naming
// the whole text; a number beyond the doubles raises EOverflow.
#include "core/Exceptions.h"
#include "core/StrToFloat.h"
#include "fuzz/FuzzCheck.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using fuzz_check::Fail;
using fuzz_check::Quoted;
using fuzz_check::Require;

// The number a text stands for, in pieces: sign, the digits before and after the
// separator, and the exponent (sign and digits, possibly empty).
struct TNumber {
    bool Negative = false;
    std::string Whole;
    std::string Fraction;
    bool ExponentNegative = false;
    std::string Exponent;
};

enum class TState {
    Lead,      // spaces before the number
    Signed,    // after the sign
    Whole,     // digits before the separator (at least one)
    BareSep,   // separator without a digit before it
    Fraction,  // after the separator, with a digit somewhere
    ExpMark,   // after e or E
    ExpSigned, // after the exponent's sign
    ExpDigits, // in the exponent's digits
    Trail,     // spaces after the number
};

// An automaton over the whole text, with the spaces as states of their own, so that it
// shares no structure with the converter's trim-then-scan.
std::optional<TNumber> Recognise(std::string_view text, std::string_view separator) {
    TNumber number;
    TState state = TState::Lead;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const bool isSep = text.substr(i).starts_with(separator);
        const bool isDigit = c >= '0' && c <= '9';
        const bool isSign = c == '+' || c == '-';
        const bool isSpace = c == ' ';
        const bool isE = c == 'e' || c == 'E';
        // A separator is never a space, sign, digit or e, so a state that does not take it
        // rejects it, and where it is taken it is consumed whole.
        const std::size_t width = isSep ? separator.size() : 1;
        switch (state) {
        case TState::Lead:
            if (isSpace) {
            } else if (isSign) {
                number.Negative = c == '-';
                state = TState::Signed;
            } else if (isDigit) {
                number.Whole += c;
                state = TState::Whole;
            } else if (isSep) {
                state = TState::BareSep;
            } else {
                return std::nullopt;
            }
            break;
        case TState::Signed:
            if (isDigit) {
                number.Whole += c;
                state = TState::Whole;
            } else if (isSep) {
                state = TState::BareSep;
            } else {
                return std::nullopt;
            }
            break;
        case TState::Whole:
            if (isDigit) {
                number.Whole += c;
            } else if (isSep) {
                state = TState::Fraction;
            } else if (isE) {
                state = TState::ExpMark;
            } else if (isSpace) {
                state = TState::Trail;
            } else {
                return std::nullopt;
            }
            break;
        case TState::BareSep:
            if (!isDigit) {
                return std::nullopt;
            }
            number.Fraction += c;
            state = TState::Fraction;
            break;
        case TState::Fraction:
            if (isDigit) {
                number.Fraction += c;
            } else if (isE) {
                state = TState::ExpMark;
            } else if (isSpace) {
                state = TState::Trail;
            } else {
                return std::nullopt;
            }
            break;
        case TState::ExpMark:
            if (isSign) {
                number.ExponentNegative = c == '-';
                state = TState::ExpSigned;
            } else if (isDigit) {
                number.Exponent += c;
                state = TState::ExpDigits;
            } else {
                return std::nullopt;
            }
            break;
        case TState::ExpSigned:
            if (!isDigit) {
                return std::nullopt;
            }
            number.Exponent += c;
            state = TState::ExpDigits;
            break;
        case TState::ExpDigits:
            if (isDigit) {
                number.Exponent += c;
            } else if (isSpace) {
                state = TState::Trail;
            } else {
                return std::nullopt;
            }
            break;
        case TState::Trail:
            if (!isSpace) {
                return std::nullopt;
            }
            break;
        }
        i += width;
    }
    if (state == TState::Whole || state == TState::Fraction || state == TState::ExpDigits ||
        state == TState::Trail) {
        return number;
    }
    return std::nullopt;
}

// What StrToFloat must do with a recognised number.
struct TExpected {
    bool Overflow = false;
    double Value = 0.0;
};

std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

TExpected Reference(const TNumber& n) {
    const double zero = n.Negative ? -0.0 : 0.0;
    const std::string mantissa = n.Whole + n.Fraction;
    const std::size_t firstNonZero = mantissa.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return {false, zero};
    }
    // An exponent of ten digits or more outweighs any mantissa a fuzz input can hold.
    const std::string_view exponent = WithoutLeadingZeros(n.Exponent);
    if (exponent.size() >= 10) {
        return n.ExponentNegative ? TExpected{false, zero} : TExpected{true, 0.0};
    }

    std::string text = n.Negative ? "-" : "";
    text += n.Whole + "." + n.Fraction;
    if (!n.Exponent.empty()) {
        text += n.ExponentNegative ? "e-" : "e+";
        text += n.Exponent;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    Require(result.ptr == text.data() + text.size(),
            [&] { return "reference did not read all of " + Quoted(text); });
    if (result.ec != std::errc::result_out_of_range) {
        return {false, value};
    }
    // Out of range: the first nonzero digit's place decides which way. The number lies in
    // [10^(p-1), 10^p); far beyond 1 it overflows, far below 1 it is a signed zero.
    const std::int64_t exponentValue =
        exponent.empty() ? 0 : std::stoll(std::string(exponent)) * (n.ExponentNegative ? -1 : 1);
    const std::int64_t p = static_cast<std::int64_t>(n.Whole.size()) -
                           static_cast<std::int64_t>(firstNonZero) + exponentValue;
    return p > 0 ? TExpected{true, 0.0} : TExpected{false, zero};
}

std::string Hex(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

void CheckOne(const std::string& text, const std::string& separator) {
    TFormatSettings settings;
    settings.DecimalSeparator = separator;
    const std::optional<TNumber> number = Recognise(text, separator);
    const std::string where = Quoted(text) + " with separator " + Quoted(separator);
    if (!number) {
        try {
            const double value = StrToFloat(text, settings);
            Fail(where + " is not a number but gave " + Hex(value));
        } catch (const EOverflow&) {
            Fail(where + " is not a number but raised EOverflow");
        } catch (const EConvertError& e) {
            const std::string expected = "'" + text + "' is not a valid floating point value";
            Require(e.Message() == expected, [&] {
                return where + " raised " + Quoted(e.Message()) + ", expected " + Quoted(expected);
            });
        }
        return;
    }

    const TExpected expected = Reference(*number);
    try {
        const double value = StrToFloat(text, settings);
        Require(!expected.Overflow, [&] { return where + " should overflow, gave " + Hex(value); });
        Require(
            std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(expected.Value),
            [&] { return where + " gave " + Hex(value) + ", expected " + Hex(expected.Value); });
    } catch (const EOverflow& e) {
        Require(expected.Overflow,
                [&] { return where + " raised EOverflow, expected " + Hex(expected.Value); });
        Require(e.Message() == "Floating point overflow",
                [&] { return where + ": overflow message " + Quoted(e.Message()); });
    } catch (const Exception& e) {
        Fail(where + " is a number but raised " + Quoted(e.Message()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::string, 3> separators = {".", ",", "\xD9\xAB"};
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& separator : separators) {
        CheckOne(text, separator);
    }
    return 0;
}
