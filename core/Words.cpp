// SPDX-License-Identifier: MIT
#include "core/Words.h"

#include <algorithm>

// Scans once, splitting at the space character alone: a tab stays inside its word, and blank text
// gives an empty list.
std::vector<std::string_view> SpaceSeparatedWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t position = 0;
    while (position < text.size()) {
        if (text[position] == ' ') {
            ++position;
            continue;
        }
        // After the last word find returns npos, which min turns into the text's end.
        const std::size_t end = std::min(text.find(' ', position), text.size());
        words.push_back(text.substr(position, end - position));
        position = end;
    }
    return words;
}
