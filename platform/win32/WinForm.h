// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "win32/WinGraphics.h"

namespace vcl::win32 {

// The keys a form handles before the dialog manager sees them: Tab and
// Shift+Tab along the form's tab cycle, Esc (the cancel button, unless a
// memo has the focus), Enter (the focused button alone) and Alt with a
// caption's letter. True if the message was one of them.
bool formKey(const MSG& message);

// The form window whose keys the dialog manager handles, or nullptr.
HWND formWindowOf(HWND window);

} // namespace vcl::win32
