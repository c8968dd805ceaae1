// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

class QWidget;

namespace vcl::x11 {

// Shows the window minimised, asking for the iconic state in WM_HINTS
// alone; should the window manager map it normally all the same, asks it
// once more to iconify the window.
void showIconic(QWidget* window);

} // namespace vcl::x11
