// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The X display as the display-loss watch (startup/DisplayLoss.h) needs it,
// before Qt has connected.

#include "windowsystem/DisplayEndpoint.h"

namespace vcl::x11 {

// The display Qt will open (its -display option wins over DISPLAY):
// described once, with the local server's sockets for ":N" and "unix:N".
// Null where no display is named.
const DisplayEndpoint* describeDisplay(const char* programName, int argc, char** argv);
// The display described, or null.
const DisplayEndpoint* display();

// Xlib's own answer to a broken connection, a line of its own and exit(),
// becomes leave, until Qt installs its own handler.
void onXlibIoError(void (*leave)(const DisplayEndpoint&));

} // namespace vcl::x11
