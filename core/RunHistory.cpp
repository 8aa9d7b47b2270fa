// SPDX-License-Identifier: MIT
#include "core/RunHistory.h"

#include "core/BitCast.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Bit for bit, so that -0 and 0 are two entries as they are two texts.
bool SameValues(const TStartValues& first, const TStartValues& second) {
    // A NaN also matches one of the same bits, which == would deny.
    return std::equal(first.begin(), first.end(), second.begin(), [](double a, double b) {
        return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b);
    });
}

} // namespace

void TRunHistory::Add(const TStartValues& values) {
    // Compared with the current entry, not the newest: after going back, running the same values
    // again keeps the entries ahead.
    if (!entries_.empty() && SameValues(entries_[current_], values)) {
        return;
    }
    if (!entries_.empty()) {
        // With A, B, C and B current, adding D erases from index 2 and leaves A, B, D.
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(current_) + 1,
                       entries_.end());
    }
    entries_.push_back(values);
    if (entries_.size() > MostEntries) {
        entries_.erase(entries_.begin());
    }
    // Set last, since dropping the oldest entry shifts every index down by one.
    current_ = entries_.size() - 1;
}

std::optional<TStartValues> TRunHistory::Back() {
    if (!CanGoBack()) {
        // Returning here keeps the unsigned index from wrapping below 0.
        return std::nullopt;
    }
    return entries_[--current_];
}

std::optional<TStartValues> TRunHistory::Forward() {
    if (!CanGoForward()) {
        return std::nullopt;
    }
    return entries_[++current_];
}

std::optional<TStartValues> TRunHistory::Current() const {
    if (entries_.empty()) {
        return std::nullopt;
    }
    return entries_[current_];
}
