// SPDX-License-Identifier: MIT
#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

// An xcb reply is one malloc'd block that its caller must give back with free(), so unique_ptr's
// usual delete would be wrong here.
struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using TReply = std::unique_ptr<Reply, TFreeReply>;

// Asks the X server for the atom once and keeps the answer for the life of the process. A failed
// request is kept as well: XCB_ATOM_NONE then makes StatedFrame give nullopt on each later call.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    static const xcb_atom_t Atom = [connection] {
        const char name[] = "_NET_FRAME_EXTENTS";
        // The length leaves out the terminating NUL, 18 characters in all. The 0 before it has the
        // server create the atom when no client has named it yet.
        const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return Atom;
}

// left, right, top and bottom in the screen's pixels, as the window manager states them.
std::optional<QMargins> StatedFrame(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t atom = FrameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // Offset and length count 32-bit units, so 0 and 4 ask for the four sides, 16 bytes.
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // A window without the property still gets a reply, with format 0 and no data, so a null check
    // alone would let the read below run past its end.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* extents = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto side = [&](int i) { return static_cast<int>(extents[i]); };
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom: 4, 5, 30, 6 becomes left 4, top 30, right 5, bottom 6.
    return QMargins(side(0), side(2), side(1), side(3));
}

} // namespace

QMargins WindowFrameMargins(const QWidget& window) {
    // The offscreen platform answers as X11 too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 == nullptr ? nullptr : x11->connection();
    // The handle is tested before winId() is called, because winId() would create a native window
    // for a widget that has none.
    if (connection != nullptr && window.windowHandle() != nullptr) {
        const std::optional<QMargins> stated =
            StatedFrame(connection, static_cast<xcb_window_t>(window.winId()));
        if (!stated) {
            return {};
        }
        const qreal ratio = window.devicePixelRatioF();
        const auto scaled = [ratio](int pixels) {
            // Rounded up, so that the margin is not smaller than the frame: 5 device pixels at a
            // ratio of 1.5 are 3.33, given as 4.
            return static_cast<int>(std::ceil(pixels / ratio));
        };
        return {scaled(stated->left()), scaled(stated->top()), scaled(stated->right()),
                scaled(stated->bottom())};
    }
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // QRect's right() and bottom() lie one short of the true edge, in both rectangles alike, so
    // the differences come out exact.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // One negative side means the two rectangles do not belong together, so all four margins are
    // dropped, not that side alone.
    const bool possible =
        margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    return possible ? margins : QMargins();
}
