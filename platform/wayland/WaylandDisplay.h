// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The Wayland display as the display-loss watch (startup/DisplayLoss.h)
// needs it, before Qt has connected.

#include "windowsystem/DisplayEndpoint.h"

namespace vcl::wayland {

// The compositor's socket, as libwayland finds it: WAYLAND_DISPLAY
// (wayland-0 by default), absolute or in XDG_RUNTIME_DIR.
const DisplayEndpoint* describeDisplay(const char* programName);
// The display described, or null.
const DisplayEndpoint* display();

} // namespace vcl::wayland
