// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The frame an X11 window manager puts around a window: asked of it before
// the first window is mapped, and watched for until it has settled.

#include <QMargins>

#include <functional>

class QWidget;

namespace vcl::x11 {

// Asks the window manager for the frame of a new top-level window, once
// per connection; the answer comes while the form is built.
void askNewWindowFrame();
// The answer; null margins where there is no window manager or it does not
// say. Given the window about to be shown normal, makes its native window
// and gives a manager that has not answered yet a short while, before the
// window is mapped.
QMargins newWindowFrame(QWidget* window);

// Calls place with the frame once the window is shown with a frame that
// has stopped changing; with normalOnly, only in the normal state.
void whenFramed(QWidget* window, bool normalOnly, std::function<void(QMargins)> place);

} // namespace vcl::x11
