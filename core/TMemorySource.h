// SPDX-License-Identifier: MIT
#pragma once

#include "core/TByteSource.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// Bytes held in memory as a TByteSource; they must outlive it.
class TMemorySource : public TByteSource {
public:
    explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Read(char* data, std::size_t size) override {
        // bytes_ holds only what is still unread, so the count falls short, down to 0, at the end.
        const std::size_t count = std::min(size, bytes_.size());
        std::memcpy(data, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return count;
    }

    bool Skip(std::uint64_t count) override {
        // Compared before the cast below, which could cut a large count where size_t is narrower.
        // Skipping exactly the rest still succeeds.
        if (count > bytes_.size()) {
            bytes_ = {};
            return false;
        }
        bytes_.remove_prefix(static_cast<std::size_t>(count));
        return true;
    }

private:
    std::string_view bytes_;
};
