// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

// std::bit_cast where the standard library has it; elsewhere (libc++ before 14) the same
// reinterpretation of an object's bytes by a copy, which compilers turn into a move between
// registers.
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to{};
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}
