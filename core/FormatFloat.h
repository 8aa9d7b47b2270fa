// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"

#include <string>
#include <string_view>

// Fixed-point text for the formats "0", "0.0", "0.00", ... (a "0", then optionally a "."
// and one zero per decimal). The "." of the format stands for settings.DecimalSeparator,
// which the text carries. Rounds the exact binary value half away from zero, and writes
// no minus sign before a value that rounds to zero.
// NaN gives "NAN", the infinities "INF" and "-INF".
// Throws Exception for a format of any other shape.
std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings);
