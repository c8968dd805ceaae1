// SPDX-License-Identifier: MIT
#include "x11/X11Connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>

namespace vcl::x11 {

// Asks the X server for atoms and window properties over the connection Qt already holds, and
// hands the answers back as plain values. Each query sends a request and blocks for its reply, so
// a call costs at least one round trip. The property readers get their atoms from atom() first,
// check the reply's format before reading it, and free it before returning. A failed request
// yields a null reply, which ends as a zero, false or empty result, not an error.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The 0 passed as only_if_exists makes the server create a missing name, so XCB_ATOM_NONE comes
// back only when the request fails. Nothing is cached: every call waits for the server.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t nativeWindow(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    // QWindow::winId() would create the platform window, so handle() is tested first.
    return handle && handle->handle() ? xcb_window_t(handle->winId()) : 0;
}

bool supportedByWm(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted)
{
    // Lengths count 32-bit units: at most 4096 atoms are read, and one listed beyond that counts
    // as unsupported.
    const auto cookie = xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + n, wanted) != atoms + n;
    }
    std::free(reply);
    return found;
}

WmControl wmControl(xcb_connection_t* c, xcb_window_t w)
{
    WmControl result;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t horz = atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t vert = atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t full = atom(c, "_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    const auto cookie = xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < n; ++i) {
            if (atoms[i] == horz)
                result.width = true;
            else if (atoms[i] == vert)
                result.height = true;
            else if (atoms[i] == full || atoms[i] == hidden)
                result.width = result.height = true;
        }
    }
    std::free(reply);
    return result;
}

QByteArray managerName(xcb_connection_t* c)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    auto cookie = xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t wm = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    if (!wm)
        return {};
    // The root property only names a window; the manager's name is read from that one, cut at 64
    // units, or 256 bytes.
    cookie = xcb_get_property(c, 0, wm, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 64);
    reply = xcb_get_property_reply(c, cookie, nullptr);
    QByteArray name;
    if (reply && reply->format == 8)
        name =
            QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

} // namespace vcl::x11
