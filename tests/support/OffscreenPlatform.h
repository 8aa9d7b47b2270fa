// SPDX-License-Identifier: MIT
#pragma once

// Puts the Qt programs of the tests and benches on the offscreen platform, so that they
// need no display, unless QT_QPA_PLATFORM already names one. Call before the application
// object is made.
void UseOffscreenPlatformUnlessChosen();
