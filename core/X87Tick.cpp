// SPDX-License-Identifier: MIT
#include "core/X87Tick.h"

namespace Oscillator {

// The processor is asked here, in a static initialiser, and so told to look first.
const bool HasTruncatingStore = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3");
}();

} // namespace Oscillator
