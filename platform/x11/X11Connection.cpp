// SPDX-License-Identifier: MIT
#include "x11/X11Connection.h"

#include <QGuiApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vcl::x11 {
namespace {

// Every atom the room's files use: asked together by prefetchAtoms.
constexpr const char* kRoomAtoms[] = {
    "_NET_SUPPORTED",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_HIDDEN",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_ICON_NAME",
    "COMPOUND_TEXT",
    "WM_STATE",
    "WM_CHANGE_STATE",
    "_OB_VERSION",
};

// Reaches Qt's X connection and reads atoms and window properties over it. Atoms live in one cache
// that belongs to a single connection; an entry starts as a pending question, and atom() turns it
// into a value by waiting for the reply. Sending a property question and reading its answer are
// separate steps, so that requests can overlap on the wire, as askManagerIdentity does with its
// first two.
struct Atom
{
    xcb_atom_t atom = XCB_ATOM_NONE;
    // The question's sequence while its answer has not been read.
    std::optional<xcb_intern_atom_cookie_t> asked;
};

// For one connection: an application made anew has a new one.
struct AtomCache
{
    xcb_connection_t* connection = nullptr;
    QHash<QByteArray, Atom> atoms;
};
AtomCache atomCache;

AtomCache& cacheFor(xcb_connection_t* c)
{
    // Atoms and pending cookies mean nothing on another connection, so a change of connection
    // starts an empty cache.
    if (atomCache.connection != c)
        atomCache = AtomCache{c, {}};
    return atomCache;
}

xcb_intern_atom_cookie_t intern(xcb_connection_t* c, const char* name)
{
    // The 0 is only_if_exists: the server creates an atom it does not know yet. The length leaves
    // out the terminating null.
    return xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
}

} // namespace

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void prefetchAtoms(xcb_connection_t* c)
{
    if (!c)
        return;
    AtomCache& cache = cacheFor(c);
    for (const char* name : kRoomAtoms) {
        const QByteArray key(name);
        // An entry already there may hold an unread cookie; replacing it would lose that reply.
        if (!cache.atoms.contains(key))
            cache.atoms.insert(key, Atom{XCB_ATOM_NONE, intern(c, name)});
    }
    // Without the flush the questions could stay in xcb's output buffer until a later call sends
    // them.
    xcb_flush(c);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    if (!c)
        return XCB_ATOM_NONE;
    AtomCache& cache = cacheFor(c);
    const QByteArray key(name);
    auto it = cache.atoms.find(key);
    if (it == cache.atoms.end())
        it = cache.atoms.insert(key, Atom{XCB_ATOM_NONE, intern(c, name)});
    if (it->asked) {
        // The answers come in order: all the batch's are there with the first.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, *it->asked, nullptr);
        // A failed request leaves XCB_ATOM_NONE, and with asked cleared below it is not tried
        // again on this connection.
        it->atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        it->asked.reset();
        std::free(reply);
    }
    return it->atom;
}

xcb_window_t nativeWindow(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    // winId() would create the platform window, so handle() is tested before it.
    return handle && handle->handle() ? xcb_window_t(handle->winId()) : 0;
}

bool listsAtom(const xcb_get_property_reply_t* supported, xcb_atom_t wanted)
{
    // A property that is not set answers with format 0. An atom that could not be interned is
    // never reported as listed.
    if (!supported || supported->format != 32 || wanted == XCB_ATOM_NONE)
        return false;
    auto* reply = const_cast<xcb_get_property_reply_t*>(supported);
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
    const int n = xcb_get_property_value_length(reply) / 4;
    return std::find(atoms, atoms + n, wanted) != atoms + n;
}

xcb_get_property_cookie_t askWmState(xcb_connection_t* c, xcb_window_t w)
{
    // Leaves the property in place and reads up to 64 units of 32 bits, that is 64 atoms.
    return xcb_get_property(c, 0, w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64);
}

// Leaves the reply to its caller to free; a null one gives no control. A list with only the
// horizontal maximise atom gives width true and height false, while fullscreen or hidden sets
// both.
WmControl wmControlOf(xcb_connection_t* c, const xcb_get_property_reply_t* state)
{
    WmControl result;
    if (!state || state->format != 32)
        return result;
    const xcb_atom_t horz = atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t vert = atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t full = atom(c, "_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    auto* reply = const_cast<xcb_get_property_reply_t*>(state);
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
    return result;
}

WmControl wmControl(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, askWmState(c, w), nullptr);
    const WmControl result = wmControlOf(c, reply);
    std::free(reply);
    return result;
}

ManagerIdentity askManagerIdentity(xcb_connection_t* c)
{
    ManagerIdentity manager;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // Waits for the cookie's reply, copies its bytes and frees it; a failed or non-text reply
    // gives an empty value.
    auto text = [c](xcb_get_property_cookie_t cookie) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        QByteArray value;
        if (reply && reply->format == 8)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    };
    const auto check = xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    // Asked along: openbox names its version on the root window.
    const auto obVersion = xcb_get_property(c, 0, root, atom(c, "_OB_VERSION"), utf8, 0, 16);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, check, nullptr);
    xcb_window_t wm = 0;
    // Exactly one window id is expected, hence four bytes; otherwise wm stays 0, which counts as
    // no manager.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    if (!wm) {
        // The version was already asked for; discarding lets xcb drop the reply instead of keeping
        // it queued.
        xcb_discard_reply(c, obVersion.sequence);
        return manager;
    }
    // This question needs the window id from the first answer, hence the second wait. The limit of
    // 64 units is 256 bytes.
    manager.name = text(xcb_get_property(c, 0, wm, atom(c, "_NET_WM_NAME"), utf8, 0, 64));
    const QByteArray version = text(obVersion);
    // The version is read from the root, not from the manager's own window, so it counts only when
    // the manager's name matches.
    if (manager.name == "Openbox")
        manager.version = version;
    return manager;
}

} // namespace vcl::x11
