// SPDX-License-Identifier: MIT
#pragma once

namespace Oscillator {

// Where the tick is the x87's, sets the x87's precision control of the calling thread to the
// 64-bit significand that every extended intermediate of the model is rounded to; elsewhere
// does nothing. Linux starts every thread so, and so do Windows' C runtimes for the main
// thread and MinGW-w64's POSIX threads; but a thread that CreateThread or _beginthreadex
// starts (as QThread does) has a 53-bit significand, which would round every intermediate
// as a double. The start state and Start call it, so a model set up on such a thread runs
// as on any other.
void RequireExtendedPrecision();

} // namespace Oscillator
