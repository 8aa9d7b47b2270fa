// SPDX-License-Identifier: MIT
#include "core/Exceptions.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

EOverflow::EOverflow() : Exception("Floating point overflow") {}

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as a byte: the last byte of a multi-byte UTF-8 character is 0x80..0xBF, so any
    // non-ASCII last character counts as coming after ".".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string ShortQuoted(std::string_view text) {
    constexpr std::size_t Longest = 40;
    constexpr std::size_t Kept = 32;
    if (text.size() <= Longest) {
        return "'" + std::string(text) + "'";
    }
    return "'" + std::string(text.substr(0, Kept)) + "\u2026' (" + std::to_string(text.size()) +
           " characters)";
}
