// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

// The number an option's value gives ('.' as the separator) where it lies above 0 and at most
// `most`; none for any other text.
std::optional<double> PositiveUpTo(std::string_view text, double most);
