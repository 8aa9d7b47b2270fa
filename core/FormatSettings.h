// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The regional settings the number conversions depend on. The window fills them from the
// user's locale; everything else uses the default, ".".
struct TFormatSettings {
    std::string DecimalSeparator = "."; // UTF-8, one or more characters
};
