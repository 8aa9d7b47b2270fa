// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"

#include <string_view>

// Text to double. Accepts exactly: leading and trailing spaces, an optional sign, digits
// with at most one decimal separator (settings.DecimalSeparator), and an optional exponent
// ("e" or "E", optional sign, digits). The result is the double nearest to the text.
// Throws EConvertError "'<text>' is not a valid floating point value" for any other text,
// and EOverflow for a number beyond the range of a double. A number too small for a
// double gives the nearest double (a subnormal or a signed zero) without complaint.
double StrToFloat(std::string_view text, const TFormatSettings& settings);
