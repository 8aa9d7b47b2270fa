// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <cstddef>
#include <optional>
#include <vector>

// The start values of every Run while a front end is open, with Back and Forward as a
// browser has them: a Run after going back drops the entries ahead of it. A Run of the
// values already at hand adds nothing. The oldest entries go beyond MostEntries, so that a
// window left running for weeks does not grow without end.
class TRunHistory {
public:
    static constexpr std::size_t MostEntries = 10'000;

    // The values of a Run that has started.
    void Add(const TStartValues& values);

    bool CanGoBack() const { return current_ > 0; }
    bool CanGoForward() const { return current_ + 1 < entries_.size(); }

    // The entry before or after the current one, which then becomes current; none at
    // either end, where nothing changes.
    std::optional<TStartValues> Back();
    std::optional<TStartValues> Forward();

    // The current entry: the last Run's values, or where Back and Forward have led; none
    // before the first Run.
    std::optional<TStartValues> Current() const;

private:
    std::vector<TStartValues> entries_;
    std::size_t current_ = 0; // meaningful once entries_ holds any
};
