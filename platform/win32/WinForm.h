// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "win32/WinGraphics.h"

class TForm;

namespace vcl::win32 {

// Lays a form out anew for the resolution of the screen it moved to, from
// the definition it was read from: the implementation's form reader
// (WinFormHost.cpp), so that the form knows no reader.
extern void (*const relayoutForm)(TForm& form, const char* fileName, double pixelsPerInch);

// The keys a form handles before the dialog manager sees them: Tab and
// Shift+Tab along the form's tab cycle, Esc (the cancel button, unless a
// memo has the focus), Enter (the focused button alone) and Alt with a
// caption's letter. True if the message was one of them.
bool formKey(const MSG& message);

// The form window whose keys the dialog manager handles, or nullptr.
HWND formWindowOf(HWND window);

} // namespace vcl::win32
