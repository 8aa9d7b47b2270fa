// SPDX-License-Identifier: MIT
#include "core/FormatFloat.h"

#include "core/BitCast.h"
#include "core/Exceptions.h"
#include "core/FloatChars.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The decimals of a format "0", "0.0", "0.00", ...
std::size_t DecimalsOf(std::string_view format) {
    if (format == "0") {
        return 0;
    }
    if (format.size() >= 3 && format.starts_with("0.") &&
        format.find_first_not_of('0', 2) == std::string_view::npos) {
        return format.size() - 2;
    }
    throw Exception("Unsupported number format '" + std::string(format) +
                    "': only \"0\", optionally followed by \".\" and zeros, is implemented");
}

// The number of binary digits after the point in the exact value of a finite double, read
// from its bits so that no floating-point operation can raise a flag.
std::size_t FractionalBits(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const auto biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // value = +-mantissa * 2^exponent
    int exponent = -1074;
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    if (mantissa == 0) {
        return 0;
    }
    const int lowestBit = exponent + std::countr_zero(mantissa);
    return lowestBit < 0 ? static_cast<std::size_t>(-lowestBit) : 0;
}

// Adds one unit in the last place to the number in [first, last), which may start with a
// minus sign and hold a point. A carry out of the first digit needs the character before
// first; the new start is returned.
char* IncrementLastPlace(char* first, char* last) {
    const bool negative = *first == '-';
    char* const digits = first + (negative ? 1 : 0);
    for (char* p = last; p != digits;) {
        --p;
        if (*p == '.') {
            continue;
        }
        if (*p != '9') {
            ++*p;
            return first;
        }
        *p = '0';
    }
    --first;
    first[0] = negative ? '-' : '1';
    if (negative) {
        first[1] = '1';
    }
    return first;
}

} // namespace

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings) {
    const std::size_t decimals = DecimalsOf(format);
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return std::signbit(value) ? "-INF" : "INF";
    }

    // Room for a carry digit, the sign, the 309 integer digits of DBL_MAX, the point and one
    // decimal more than asked for.
    const std::size_t capacity = 2 + 309 + 1 + decimals + 1;
    std::array<char, 512> local{};
    std::string large;
    char* buffer = local.data();
    if (capacity > local.size()) {
        large.resize(capacity);
        buffer = large.data();
    }
    char* first = buffer + 1;
    char* last = nullptr;

    // WriteFixed rounds the exact value correctly but sends ties to even. A value with k binary
    // digits after the point has exactly k decimals, and it is a tie at N decimals only if
    // k <= N + 1. Such a value is printed exactly with N + 1 decimals and rounded here, half
    // away from zero; any other value cannot be a tie, so WriteFixed's rounding is the right one.
    if (FractionalBits(value) <= decimals + 1) {
        last =
            FloatChars::WriteFixed(first, buffer + capacity, value, static_cast<int>(decimals + 1));
        const char dropped = *--last;
        if (decimals == 0) {
            --last; // the point
        }
        if (dropped >= '5') {
            first = IncrementLastPlace(first, last);
        }
    } else {
        last = FloatChars::WriteFixed(first, buffer + capacity, value, static_cast<int>(decimals));
    }

    if (*first == '-' &&
        std::all_of(first + 1, last, [](char c) { return c == '0' || c == '.'; })) {
        ++first;
    }

    const std::string_view text(first, static_cast<std::size_t>(last - first));
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || settings.DecimalSeparator == ".") {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size() - 1 + settings.DecimalSeparator.size());
    result.append(text.substr(0, point))
        .append(settings.DecimalSeparator)
        .append(text.substr(point + 1));
    return result;
}
