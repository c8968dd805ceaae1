// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "windowsystem/WindowSystem.h"

namespace vcl {

// Decides once, by the platform Qt opened, which window system the process
// runs on. Call once the application object exists.
void chooseWindowSystem();

// The window system chosen; chosen at the first question where the
// application object was made without TApplication (the tests make their
// own).
WindowSystem& windowSystem();
// The window system once chosen, else null; never chooses. May be asked on
// any thread.
const WindowSystem* chosenWindowSystem();

// Before the application object exists: the displays Qt may open, each
// described by its window system for the display-loss watch, into
// displays (up to two); returns how many. Where a window system's own
// library reports a broken connection in its own way (Xlib), it calls leave.
int describeDisplays(const char* programName, int argc, char** argv, void (*leave)(const DisplayEndpoint&),
                     const DisplayEndpoint* displays[2]);

} // namespace vcl
