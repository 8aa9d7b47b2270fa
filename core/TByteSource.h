// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of a file, read from its start on: what the picture readers take, so that they
// read a file on disk and a test's or a fuzzer's bytes alike.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Up to `size` bytes into `data`, fewer only at the end. Throws Exception with the
    // system's reason when reading fails.
    virtual std::size_t Read(char* data, std::size_t size) = 0;
    // Passes over `count` bytes; false when the source ends before them.
    virtual bool Skip(std::uint64_t count) = 0;
};
