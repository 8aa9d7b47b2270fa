// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"

#include <string>
#include <string_view>

// Text to double. Accepts exactly: leading and trailing spaces, an optional sign, digits
// with at most one decimal separator (settings.DecimalSeparator), and an optional exponent
// ("e" or "E", optional sign, digits). The result is the double nearest to the text.
// Throws EConvertError "'<text>' is not a valid floating point value" for any other text,
// and EOverflow for a number beyond the range of a double. A number too small for a
// double gives the nearest double (a subnormal or a signed zero) without complaint.
double StrToFloat(std::string_view text, const TFormatSettings& settings);

// Fixed-point text for the formats "0", "0.0", "0.00", ... (a "0", then optionally a "."
// and one zero per decimal). The "." of the format stands for settings.DecimalSeparator,
// which the text carries. Rounds the exact binary value half away from zero, and writes
// no minus sign before a value that rounds to zero.
// NaN gives "NAN", the infinities "INF" and "-INF".
// Throws Exception for a format of any other shape.
std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings);
