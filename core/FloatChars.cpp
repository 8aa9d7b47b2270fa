// SPDX-License-Identifier: MIT
#include "core/FloatChars.h"

#include <charconv>

// ORBILUX_PORTABLE_FLOAT_CHARS takes the C library's way where <charconv> has both, so
// that the tests cover it on every build machine.
#if defined(__cpp_lib_to_chars) && !defined(ORBILUX_PORTABLE_FLOAT_CHARS)
#define ORBILUX_FLOAT_CHARCONV 1
#else
#define ORBILUX_FLOAT_CHARCONV 0
#endif

#if ORBILUX_FLOAT_CHARCONV
#include <array>
#include <system_error>
#else
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace FloatChars {

#if ORBILUX_FLOAT_CHARCONV

std::optional<double> ReadScaledDigits(std::string_view digitsAndExponent) {
    // from_chars ignores the locale and rounds to nearest; on overflow and on underflow to
    // zero alike it reports out of range.
    double value = 0.0;
    const auto result = std::from_chars(digitsAndExponent.data(),
                                        digitsAndExponent.data() + digitsAndExponent.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    return value;
}

char* WriteFixed(char* first, char* last, double value, int decimals) {
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals).ptr;
}

std::string ShortestText(double value) {
    std::array<char, 32> buffer{};
    const std::to_chars_result result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

#else

namespace {

// A decimal with `Digits` significant digits, the first not 0: Digits x 10^Exponent.
struct TDecimal {
    std::uint64_t Digits;
    int Exponent;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C library prints numbers with the locale's decimal point, which may be any string; the
// digits around it are what the number is.
std::string PrintedDigits(const char* format, int precision, double value) {
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string printed(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(printed.data(), printed.size(), format, precision, value);
    printed.pop_back();
    return printed;
}

std::string DecimalText(const TDecimal& decimal) {
    return std::to_string(decimal.Digits) + 'e' + std::to_string(decimal.Exponent);
}

std::optional<double> ReadDecimal(const TDecimal& decimal) {
    return ReadScaledDigits(DecimalText(decimal));
}

// The value rounded to `precision` significant digits (1 to 17), from printf's "%.*e".
TDecimal RoundedDecimal(double magnitude, int precision) {
    const std::string printed = PrintedDigits("%.*e", precision - 1, magnitude);
    TDecimal decimal{0, 0};
    std::size_t i = 0;
    int digitsAfterFirst = -1;
    for (; i < printed.size() && printed[i] != 'e'; ++i) {
        if (IsDigit(printed[i])) {
            decimal.Digits = decimal.Digits * 10 + static_cast<std::uint64_t>(printed[i] - '0');
            ++digitsAfterFirst;
        }
    }
    decimal.Exponent = std::atoi(printed.c_str() + i + 1) - digitsAfterFirst;
    return decimal;
}

std::uint64_t PowerOfTen(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// The decimal of `precision` digits next to `decimal` upward or downward.
TDecimal Neighbour(TDecimal decimal, int precision, bool upward) {
    const std::uint64_t least = PowerOfTen(precision - 1);
    if (upward) {
        if (++decimal.Digits == 10 * least) {
            decimal = {least, decimal.Exponent + 1};
        }
    } else if (decimal.Digits-- == least) {
        decimal = {10 * least - 1, decimal.Exponent - 1};
    }
    return decimal;
}

// The shortest decimal that reads back as the positive finite magnitude, the nearest of
// those. The nearest decimal of n digits reads back whenever any does, except where the
// spacing of doubles halves below a power of two: there the one on the far side may be
// the only one, so it is tried too.
TDecimal ShortestDecimal(double magnitude) {
    for (int precision = 1;; ++precision) {
        const TDecimal nearest = RoundedDecimal(magnitude, precision);
        const std::optional<double> back = ReadDecimal(nearest);
        if (back == magnitude || precision == 17) {
            return nearest;
        }
        const TDecimal across = Neighbour(nearest, precision, back < magnitude);
        if (ReadDecimal(across) == magnitude) {
            return across;
        }
    }
}

} // namespace

std::optional<double> ReadScaledDigits(std::string_view digitsAndExponent) {
    // Digits and an exponent read alike in every locale. strtod rounds to nearest, gives
    // infinity on overflow and zero on underflow to zero.
    const std::string text(digitsAndExponent);
    const double value = std::strtod(text.c_str(), nullptr);
    if (value == 0.0 || std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

char* WriteFixed(char* first, char* /*last*/, double value, int decimals) {
    const std::string printed = PrintedDigits("%.*f", decimals, value);
    // A sign, the integer digits, the locale's point and the decimals, the last characters.
    const auto integerEnd = std::find_if(printed.begin() + (std::signbit(value) ? 1 : 0),
                                         printed.end(), [](char c) { return !IsDigit(c); });
    char* end = std::copy(printed.begin(), integerEnd, first);
    if (decimals > 0) {
        *end++ = '.';
        end = std::copy(printed.end() - decimals, printed.end(), end);
    }
    return end;
}

std::string ShortestText(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                 : (value < 0 ? "-inf" : "inf");
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return sign + "0";
    }
    const double magnitude = std::fabs(value);
    const TDecimal decimal = ShortestDecimal(magnitude);
    const std::string digits = std::to_string(decimal.Digits);
    const int count = static_cast<int>(digits.size());
    // The exponent of the first digit, as scientific notation writes it.
    const int leading = decimal.Exponent + count - 1;

    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.' + digits.substr(1);
    }
    const int absoluteLeading = leading < 0 ? -leading : leading;
    scientific += std::string(leading < 0 ? "e-" : "e+") + (absoluteLeading < 10 ? "0" : "") +
                  std::to_string(absoluteLeading);

    std::string fixed;
    if (leading >= count - 1) {
        // A whole number: exactly, as printf writes it, when doubles there are integers apart
        // by more than one; else the digits and zeros are already exact.
        fixed = magnitude >= 0x1p53
                    ? PrintedDigits("%.*f", 0, magnitude)
                    : digits + std::string(static_cast<std::size_t>(decimal.Exponent), '0');
    } else if (leading >= 0) {
        const auto integerDigits = static_cast<std::size_t>(leading + 1);
        fixed = digits.substr(0, integerDigits) + '.' + digits.substr(integerDigits);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-leading - 1), '0') + digits;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

#endif

} // namespace FloatChars
