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

} // namespace vcl
