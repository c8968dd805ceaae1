// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The X connection Qt opened, and the helpers every X11 room's file uses.

#include <QByteArray>

#include <xcb/xcb.h>

class QWidget;

namespace vcl::x11 {

// Qt's connection to the X server (also XWayland's); nullptr on another
// platform.
xcb_connection_t* connection();

xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The X window of a top-level widget: its QWindow's id, which unlike
// QWidget::internalWinId() follows an X window replaced during show. Never
// forces a native window into existence (0 then); WinIdChange follows when
// Qt creates one.
xcb_window_t nativeWindow(const QWidget* window);

// Whether the window manager lists the atom in _NET_SUPPORTED.
bool supportedByWm(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom);

// Dimensions the window manager currently controls; read-only use of the
// window manager's _NET_WM_STATE.
struct WmControl
{
    bool width = false;
    bool height = false;
    bool any() const { return width || height; }
};
WmControl wmControl(xcb_connection_t* c, xcb_window_t w);

// The _NET_WM_NAME of the running window manager, empty without one.
QByteArray managerName(xcb_connection_t* c);

} // namespace vcl::x11
