#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The guard each top-level window has on X11, made when it is first
// needed: a fixed client size against user resizing that stays
// maximisable, the frame's place to go back to, the icon name, and a
// minimised show that the window manager must honour.

#include <QPoint>
#include <QSize>

class QString;
class QWidget;

namespace vcl::x11 {

// Keeps the client area at size; the window stays maximisable.
void guardFixedSize(QWidget* window, QSize size);
// Moves the frame to place, also where a restore goes back to; returns
// the frame's place afterwards.
QPoint moveFrameHome(QWidget* window, QPoint place);
// The frame's place by the window manager's margins as they are now.
QPoint guardedFramePosition(QWidget* window);
// Writes the icon name, in the ICCCM and the EWMH property, now and
// whenever the native window is replaced.
void guardIconName(QWidget* window, const QString& name);
// Shows the window minimised; should the window manager map it normally
// all the same, asks it once more to iconify the window.
void showIconic(QWidget* window);

} // namespace vcl::x11
