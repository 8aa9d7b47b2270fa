// SPDX-License-Identifier: MIT
#pragma once

// What the user is told when a run cannot start or cannot go on. The window shows these in
// its error box and orbilux-render prints them, so both say the same.
namespace RunMessage {
inline constexpr const char* StartBeyondRange =
    "The start values put the trace beyond the range of its pixel coordinates; the run was "
    "not started";
inline constexpr const char* Runaway = "The motion has run away: the trace left the range of "
                                       "its pixel coordinates, and the run was stopped";
} // namespace RunMessage
