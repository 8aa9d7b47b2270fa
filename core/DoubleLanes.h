// SPDX-License-Identifier: MIT
#pragma once

#include "core/BitCast.h"

#include <cstdint>

namespace Oscillator {

// Two doubles side by side, a body's x and y axis: the compilers' vector extension, which
// each processor runs in its own two-lane vector registers (SSE2, NEON, WebAssembly's
// SIMD) or else lane by lane, with the same IEEE operations either way.
using TLanes = double __attribute__((vector_size(16)));
using TLaneBits = std::uint64_t __attribute__((vector_size(16)));
// A comparison's result: all ones in a lane where it holds.
using TLaneMask = decltype(TLanes{} == TLanes{});

inline TLanes Both(double value) {
    return TLanes{value, value};
}

inline TLaneBits Bits(TLanes lanes) {
    return BitCast<TLaneBits>(lanes);
}

inline TLanes FromBits(TLaneBits bits) {
    return BitCast<TLanes>(bits);
}

inline bool AnyLane(TLaneMask mask) {
    return (mask[0] | mask[1]) != 0;
}

} // namespace Oscillator
