// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The X connection Qt opened, and the helpers every X11 room's file uses.
// Over a network link each reply waited for costs a round trip: atoms are
// interned once, in one batch, and what is asked of the server is sent
// before its answer is read.

#include <QByteArray>

#include <xcb/xcb.h>

class QWidget;

namespace vcl::x11 {

// Qt's connection to the X server (also XWayland's); nullptr on another
// platform.
xcb_connection_t* connection();

// Sends the question for every atom this room uses, without waiting: the
// answers come together, the first atom() then waits once for them all.
void prefetchAtoms(xcb_connection_t* c);
// The atom of the name, interned once per connection.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The X window of a top-level widget: its QWindow's id, which unlike
// QWidget::internalWinId() follows an X window replaced during show. Never
// forces a native window into existence (0 then); WinIdChange follows when
// Qt creates one.
xcb_window_t nativeWindow(const QWidget* window);

// Whether an answer to a GetProperty of the root's _NET_SUPPORTED lists the
// atom.
bool listsAtom(const xcb_get_property_reply_t* supported, xcb_atom_t atom);

// Dimensions the window manager currently controls; read-only use of the
// window manager's _NET_WM_STATE.
struct WmControl
{
    bool width = false;
    bool height = false;
    bool any() const { return width || height; }
};
// The question for a window's _NET_WM_STATE, and what its answer says.
xcb_get_property_cookie_t askWmState(xcb_connection_t* c, xcb_window_t w);
WmControl wmControlOf(xcb_connection_t* c, const xcb_get_property_reply_t* state);
// Asked and waited for at once: for a moment that is no start-up.
WmControl wmControl(xcb_connection_t* c, xcb_window_t w);

// The running window manager as it names itself (_NET_WM_NAME of its
// _NET_SUPPORTING_WM_CHECK window) and, where it publishes one, its
// version (openbox's _OB_VERSION; empty for a manager that publishes
// none); both empty without a manager. Two waits, each question sent
// before the answer is read; x11/WindowManager.cpp asks it once and keeps
// the answer for every rule.
struct ManagerIdentity
{
    QByteArray name;
    QByteArray version;
};
ManagerIdentity askManagerIdentity(xcb_connection_t* c);

} // namespace vcl::x11
