// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <zlib.h>

// A 32-bit number as PNG writes it, most significant byte first.
inline std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24U), static_cast<char>(value >> 16U),
            static_cast<char>(value >> 8U), static_cast<char>(value)};
}

// A PNG chunk of `type` holding `data`: its length, type, data and check sum, as a file holds
// it. Tests that make pictures by hand link zlib for the check sum.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + typed +
           BigEndian32(static_cast<std::uint32_t>(crc));
}
