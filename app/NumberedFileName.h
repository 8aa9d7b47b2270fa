// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// The name `pattern` gives the picture of line `number` of a batch: its one %d replaced by
// the number (%04d: four digits at least; %% is a '%'). Throws TUsageError when the
// pattern has no %d, more than one, or another conversion.
std::string NumberedFileName(const std::string& pattern, std::uint64_t number);
