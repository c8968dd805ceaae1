// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <QSize>

class QWidget;

// Top-level windows of fixed design on native Wayland.
namespace vcl::wayland {

// Keeps the client area at clientSize in the normal state, while a
// maximised or fullscreen state takes exactly the size the compositor
// configures. Call once before the first show.
void installFixedSize(QWidget* window, QSize clientSize);

} // namespace vcl::wayland
