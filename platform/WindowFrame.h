// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>

class QWidget;

// The margins of the frame the window manager has put around the top-level `window`, in the
// window's own pixels; none (zero) while it has none. On X11 they are the window manager's
// own statement (_NET_FRAME_EXTENTS), read each time: Qt reads them only when the window is
// configured, so it misses a frame that comes later without moving the window, and may find
// the frame while it is still being built, smaller than the window. Elsewhere they are Qt's.
QMargins WindowFrameMargins(const QWidget& window);
