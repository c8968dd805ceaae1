#pragma once

#include <QSize>

class QWidget;

// Top-level windows of fixed design on Wayland.
namespace vcl::wayland {

bool isWayland();

// Keeps the client area at clientSize in the normal state, while a
// maximised or fullscreen state takes exactly the size the compositor
// configures. Call once before the first show.
void installFixedSize(QWidget* window, QSize clientSize);

// Through XWayland under sway or another wlroots compositor, whose X11
// window manager tiles every window unless its size hints are fixed when it
// maps: gives the window a maximum equal to clientSize when it is shown in
// the normal state, so that it floats at its size. Call after the X11 hints
// are set, before the first show.
void floatOnTilingXWayland(QWidget* window, QSize clientSize);

} // namespace vcl::wayland
