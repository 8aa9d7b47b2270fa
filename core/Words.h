// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

// The words of `text` between its spaces, as the recipe's texts and command lines are written
// (one or more spaces apart); views into `text`.
std::vector<std::string_view> SpaceSeparatedWords(std::string_view text);
