// SPDX-License-Identifier: MIT
#include "platform/TIdleSuspension.h"

namespace {

void (*onRelease)() = nullptr;

} // namespace

TIdleSuspension::TIdleSuspension() {
    ++suspensions_;
}

TIdleSuspension::~TIdleSuspension() {
    // The count drops first, so onRelease finds HeldBack false; of two overlapping suspensions,
    // only the last to end calls it.
    if (--suspensions_ == 0 && onRelease != nullptr) {
        onRelease();
    }
}

void TIdleSuspension::WhenReleased(void (*released)()) {
    onRelease = released;
}
