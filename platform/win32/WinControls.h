// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// The window a control stands on. Every control is a native child window of
// its standard class; all of a form's controls are children of the form's
// window itself, as in a dialog, with their places counted from the form's
// client area, so that the dialog manager, the colours and the notifications
// of the standard controls reach the form.

#include "vcl/Controls.h"
#include "win32/WinGraphics.h"

namespace vcl::win32 {

inline HWND hwnd(const TControl* control)
{
    return control ? static_cast<HWND>(control->Handle()) : nullptr;
}

// The control a window of ours stands for, or nullptr.
TControl* controlOf(HWND window);

// Makes a child window of a standard class, parked in a hidden window until
// its control gets a parent on a form.
HWND createChild(const wchar_t* className, DWORD style, DWORD exStyle = 0);

// The control's place in its form's client area.
POINT formPlace(const TControl* control);

// Where a control in a group box is described by the group's title, and a
// field named by its label, for screen readers (MSAA's annotation).
void setAccessibleName(HWND window, const String& name);
String accessibleName(HWND window);
void setAccessibleDescription(HWND window, const String& description);
// Tells a screen reader of a text shown away from the focus.
void announce(HWND window, const String& text);

} // namespace vcl::win32

namespace vcl::win32 {

// How an owner-drawn control (the glyph button, the panel) draws itself;
// the form passes its WM_DRAWITEM on.
using Drawer = void (*)(TControl& control, const DRAWITEMSTRUCT& item);
void setDrawer(HWND window, Drawer drawer);
Drawer drawerOf(HWND window);

} // namespace vcl::win32
