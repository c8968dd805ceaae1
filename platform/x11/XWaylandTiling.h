// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <QSize>

class QWidget;

namespace vcl::x11 {

// Through XWayland under sway or another wlroots compositor, whose X11
// window manager tiles every window unless its size hints are fixed when it
// maps: gives the window a maximum equal to clientSize when it is shown in
// the normal state, so that it floats at its size. Call after the X11 hints
// are set, before the first show.
void floatOnTilingXWayland(QWidget* window, QSize clientSize);

} // namespace vcl::x11
