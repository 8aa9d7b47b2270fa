#include "platform/HandlerGuard.h"

#include "platform/ErrorBox.h"
#include "platform/Exceptions.h"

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
