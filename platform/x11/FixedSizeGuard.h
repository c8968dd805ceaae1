// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The guard of a top-level window of fixed design on X11, made when it is
// first needed: a client size that user resizes give back while the window
// stays maximisable, and the frame's place to go back to after a restore.

#include <QPoint>
#include <QSize>

class QWidget;

namespace vcl::x11 {

// Keeps the client area at size; the window stays maximisable.
void guardFixedSize(QWidget* window, QSize size);
// Moves the frame to place, also where a restore goes back to; returns
// the frame's place afterwards.
QPoint moveFrameHome(QWidget* window, QPoint place);
// The frame's place by the window manager's margins as they are now.
QPoint guardedFramePosition(QWidget* window);

} // namespace vcl::x11
