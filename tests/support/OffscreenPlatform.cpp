// SPDX-License-Identifier: MIT
#include "tests/support/OffscreenPlatform.h"

#include <QByteArray>
#include <QtGlobal>

// Gives Qt's platform variable a value for this process when unset or empty.
void UseOffscreenPlatformUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}
