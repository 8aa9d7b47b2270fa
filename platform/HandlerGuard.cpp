// SPDX-License-Identifier: MIT
#include "platform/HandlerGuard.h"

#include "core/Exceptions.h"
#include "platform/ErrorBox.h"

void ShowEscapedException() noexcept {
    try {
        try {
            throw;
        } catch (const Exception& error) {
            ShowErrorBox(error.Message());
        } catch (...) {
            ShowErrorBox({});
        }
    } catch (...) {
        // The box itself failed (out of memory): nothing is left to tell the user with.
    }
}
