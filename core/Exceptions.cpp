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
    std::string_view shown = text;
    if (text.size() > Longest) {
        // Cut before a character, never inside one of UTF-8's continuation bytes.
        std::size_t cut = Kept;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0U) == 0x80U) {
            --cut;
        }
        shown = text.substr(0, cut);
    }
    std::string quoted = "'";
    for (const char c : shown) {
        const auto code = static_cast<unsigned char>(c);
        quoted += code < 0x20U || code == 0x7fU ? '?' : c;
    }
    quoted += "'";
    if (shown.size() < text.size()) {
        quoted.insert(quoted.size() - 1, "\u2026");
        quoted += " (" + std::to_string(text.size()) + " characters)";
    }
    return quoted;
}
