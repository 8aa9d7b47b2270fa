// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

// A program's arguments as posix_spawn and exec take them: the texts it owns, and their
// pointers ending in a null one. Neither may change once Data has been asked for.
class TArgumentVector {
public:
    explicit TArgumentVector(std::vector<std::string> texts) : texts_(std::move(texts)) {
        pointers_.reserve(texts_.size() + 1);
        for (std::string& text : texts_) {
            pointers_.push_back(text.data());
        }
        pointers_.push_back(nullptr);
    }
    TArgumentVector(const TArgumentVector&) = delete;
    TArgumentVector& operator=(const TArgumentVector&) = delete;

    char* const* Data() const { return pointers_.data(); }
    const char* Program() const { return pointers_.front(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};
