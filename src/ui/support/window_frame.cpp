/*
 * Reads the frame through the X connection that Qt's X11 interface exposes: the atom is looked up
 * on each call, then the window's property is fetched and its four 32-bit values become margins.
 * Any missing connection, window, atom or well-formed reply gives nothing.
 */
#include "ui/support/window_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rv38 {

namespace {

// xcb hands out replies allocated with malloc, so they are released with free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t frameExtentsAtom(xcb_connection_t* connection) {
    static const char kName[] = "_NET_FRAME_EXTENTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

std::optional<QMargins> StatedFrame(const QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // winId() on a window not yet created would create it, so such windows give nothing.
    if (!x11 || !x11->connection() || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created)) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t atom = frameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* sides = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    for (int i = 0; i < 4; ++i) {
        if (sides[i] > 1000) return std::nullopt;  // no frame is that large
    }
    // QMargins takes left, top, right, bottom, so sides {1, 2, 30, 4} give QMargins(1, 30, 2, 4).
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

}  // namespace rv38
