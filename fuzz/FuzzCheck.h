// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A property that does not hold ends the run with its story, so that libFuzzer keeps the
// input that broke it. Unlike assert, this stays on in optimised builds.
namespace fuzz_check {

[[noreturn]] inline void Fail(const std::string& story) {
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", story.c_str());
    std::abort();
}

// The story is told (built) only when the property fails.
template <class Story>
void Require(bool holds, Story&& story) {
    if (!holds) {
        Fail(story());
    }
}

// Bytes as C-escaped text, for stories about inputs that may hold anything.
inline std::string Quoted(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            out += escaped;
        }
    }
    return out + "\"";
}

} // namespace fuzz_check
