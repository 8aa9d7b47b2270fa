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

namespace {

// The length in bytes of the UTF-8 character at the start of `text`, which is not empty; 1
// for a byte that starts none, which then counts as a character of its own.
std::size_t CharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xc2U && lead < 0xf5U) {
        length = lead < 0xe0U ? 2 : lead < 0xf0U ? 3 : 4;
    }
    if (length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0U) != 0x80U) {
            return 1;
        }
    }
    return length;
}

} // namespace

std::string ShortQuoted(std::string_view text) {
    constexpr std::size_t Longest = 40;
    constexpr std::size_t Kept = 32;
    std::size_t characters = 0;
    for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(CharacterLength(rest))) {
        ++characters;
    }
    const std::size_t shown = characters > Longest ? Kept : characters;
    std::string quoted = "'";
    std::string_view rest = text;
    for (std::size_t i = 0; i < shown; ++i) {
        const std::size_t length = CharacterLength(rest);
        const auto code = static_cast<unsigned char>(rest[0]);
        // A control character, or a byte that starts no UTF-8 character, would not show as
        // itself.
        const bool printable = length > 1 || (code >= 0x20U && code < 0x7fU);
        quoted += printable ? rest.substr(0, length) : "?";
        rest.remove_prefix(length);
    }
    if (shown < characters) {
        quoted += "\u2026' (" + std::to_string(characters) + " characters)";
    } else {
        quoted += "'";
    }
    return quoted;
}
