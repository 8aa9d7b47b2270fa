// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

// Shows the exception being handled in the error box: an Exception with its message, any
// other object with an empty message. Call it only from inside a catch block.
void ShowEscapedException() noexcept;

// Every event handler is called through this guard, so that no exception ever reaches
// Qt's event loop: one that escapes ends the handler where it stands, is shown, and the
// program carries on.
template <class Handler>
void Guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowEscapedException();
    }
}
