// SPDX-License-Identifier: MIT
#include "core/X87Precision.h"

#include <cstdint>

namespace Oscillator {

void RequireExtendedPrecision() {
#if ORBILUX_X87_TICK
    // The control word's bits 8 and 9: 00 a 24-bit, 10 a 53-bit, 11 a 64-bit significand.
    constexpr std::uint16_t PrecisionControl = 0x0300;
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    if ((control & PrecisionControl) != PrecisionControl) {
        control = static_cast<std::uint16_t>(control | PrecisionControl);
        asm volatile("fldcw %0" : : "m"(control));
    }
#endif
}

} // namespace Oscillator
