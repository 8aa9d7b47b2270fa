// SPDX-License-Identifier: MIT
#include "core/StrToFloat.h"

#include "core/Exceptions.h"
#include "core/FloatChars.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

[[noreturn]] void ThrowNotANumber(std::string_view text) {
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An exponent's digits saturate here; far beyond any decimal exponent that can still give a
// finite nonzero double, and small enough that adding the point's position cannot overflow.
constexpr std::int64_t ExponentCap = 1'000'000'000'000'000;

} // namespace

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && rest.back() == ' ') {
        rest.remove_suffix(1);
    }

    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    // The mantissa's digits from its first nonzero one on, so that the value is
    // 0.ddd... x 10^pointPosition before the exponent is applied.
    std::string digits;
    std::int64_t pointPosition = 0;
    bool anyDigit = false;
    bool afterSeparator = false;
    const std::string_view separator = settings.DecimalSeparator;
    while (!rest.empty()) {
        const char c = rest.front();
        if (IsDigit(c)) {
            anyDigit = true;
            if (digits.empty() && c == '0') {
                // A leading zero moves the point only when it stands after the separator.
                if (afterSeparator) {
                    --pointPosition;
                }
            } else {
                digits += c;
                if (!afterSeparator) {
                    ++pointPosition;
                }
            }
            rest.remove_prefix(1);
        } else if (!afterSeparator && rest.starts_with(separator)) {
            afterSeparator = true;
            rest.remove_prefix(separator.size());
        } else {
            break;
        }
    }
    if (!anyDigit) {
        ThrowNotANumber(text);
    }

    std::int64_t exponent = 0;
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        bool exponentNegative = false;
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
            exponentNegative = rest.front() == '-';
            rest.remove_prefix(1);
        }
        if (rest.empty() || !IsDigit(rest.front())) {
            ThrowNotANumber(text);
        }
        while (!rest.empty() && IsDigit(rest.front())) {
            if (exponent < ExponentCap) {
                exponent = exponent * 10 + (rest.front() - '0');
            }
            rest.remove_prefix(1);
        }
        exponent = exponentNegative ? -exponent : exponent;
    }
    if (!rest.empty()) {
        ThrowNotANumber(text);
    }

    const double zero = negative ? -0.0 : 0.0;
    if (digits.empty()) {
        return zero;
    }
    // The value lies in [10^(e-1), 10^e). From e = 310 on it is above DBL_MAX by far; up to
    // e = -324 it is below half the least subnormal (2.47e-324) and rounds to zero.
    const std::int64_t decimalExponent = pointPosition + exponent;
    if (decimalExponent >= 310) {
        throw EOverflow();
    }
    if (decimalExponent <= -324) {
        return zero;
    }
    const auto digitCount = static_cast<std::int64_t>(digits.size());
    digits += 'e';
    digits += std::to_string(decimalExponent - digitCount);

    const std::optional<double> magnitude = FloatChars::ReadScaledDigits(digits);
    if (!magnitude) {
        if (decimalExponent > 0) {
            throw EOverflow();
        }
        return zero;
    }
    return negative ? -*magnitude : *magnitude;
}
