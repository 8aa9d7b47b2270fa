// SPDX-License-Identifier: MIT
#include "core/StreamFailure.h"

#include <cerrno>
#include <system_error>

// Puts errno into words, so it must run before another call changes errno; 0 gives a fixed phrase.
std::string WriteFailureReason() {
    return errno != 0 ? std::generic_category().message(errno) : "the write failed";
}

std::optional<std::string> FlushFailure(std::ostream& out) {
    out.flush();
    return out ? std::nullopt : std::optional(WriteFailureReason());
}
