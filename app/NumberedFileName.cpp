// SPDX-License-Identifier: MIT
#include "app/NumberedFileName.h"

#include "app/RenderErrors.h"

#include <algorithm>

namespace {

// The most digits a width asks for that are given: far beyond any line's number.
constexpr std::size_t WidestNumber = 20;

} // namespace

// Copies the pattern in one pass, replacing conversions as they come, and counts them to check at
// the end that there was exactly one.
std::string NumberedFileName(const std::string& pattern, std::uint64_t number) {
    const auto refuse = [&pattern] {
        throw TUsageError("'" + pattern +
                          "' is no name for each line's picture: give it one %d for the "
                          "line's number, such as 'out-%04d.png' (%% for a '%')");
    };
    std::string name;
    int conversions = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            name += pattern[at];
            continue;
        }
        if (at + 1 < pattern.size() && pattern[at + 1] == '%') {
            name += '%';
            ++at;
            continue;
        }
        const std::size_t digits = pattern.find_first_not_of("0123456789", at + 1);
        // Here digits is the index of the first character after the width. At most two digits are
        // taken, so stoul below cannot overflow.
        if (digits == std::string::npos || pattern[digits] != 'd' || digits - at - 1 > 2) {
            refuse();
        }
        const std::size_t width =
            digits == at + 1 ? 0 : std::stoul(pattern.substr(at + 1, digits - at - 1));
        std::string text = std::to_string(number);
        // Only short numbers are padded: %04d makes 12 into 0012 and leaves 12345 whole. The
        // padding is zeros for %4d too.
        if (text.size() < std::min(width, WidestNumber)) {
            text.insert(0, std::min(width, WidestNumber) - text.size(), '0');
        }
        name += text;
        ++conversions;
        // Stops on the 'd', which the loop's own step then passes.
        at = digits;
    }
    if (conversions != 1) {
        refuse();
    }
    return name;
}
