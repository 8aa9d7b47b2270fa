// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The three exact conversions between doubles and decimal text that the number conversions
// and the recipe text are built on, each independent of the C locale. Where the standard
// library converts floating-point numbers with <charconv> they are its to_chars and
// from_chars; elsewhere (libc++ before 14) the C library's strtod and snprintf, which are
// exact too, with the text passed to and taken from them free of the locale's decimal point.
namespace FloatChars {

// The double nearest to the decimal `digits` x 10^exponent, where `digits` is a nonempty run
// of decimal digits, the first not 0, and `exponent` is "e" and a signed whole number: for
// example "12345e-7". Ties round to even. Nothing when the value rounds beyond the largest
// double or to zero.
std::optional<double> ReadScaledDigits(std::string_view digitsAndExponent);

// A finite value in fixed notation with `decimals` digits after a "." (none and no point for
// 0): the exact value rounded to nearest, ties to even, with a "-" for a negative value.
// Written from `first` on into a buffer that has room for it; returns its end.
char* WriteFixed(char* first, char* last, double value, int decimals);

// The shortest text that reads back, correctly rounded, as `value`: the fewest digits, the
// nearest to the value of those, in fixed or scientific notation ("1e+18", "5e-324"),
// whichever is shorter, fixed when they are as long. A value of 2^53 or more written in
// fixed notation is written as its exact integer.
std::string ShortestText(double value);

} // namespace FloatChars
