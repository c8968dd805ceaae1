// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// How the layer's text, fonts and colours become Win32's. Text is UTF-8
// inside and UTF-16 at every Win32 call.

#include "vcl/Graphics.h"

#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vcl::win32 {

std::wstring wide(const String& text);
String narrow(const std::wstring& text);
String windowText(HWND window);

// One GDI font per distinct font, kept for the life of the process.
HFONT fontHandle(const TFont& font);

// Height of one line of text in the font (ascent and descent), and the
// width of a text in it.
int textHeight(const TFont& font);
int textWidth(const TFont& font, const String& text);

COLORREF colorRef(TColor color);
// One brush per system colour, owned by the system.
HBRUSH colorBrush(TColor color);

// The resolution of the screen the process starts on, and of a window's.
UINT systemDpi();
UINT windowDpi(HWND window);

// A caption as Win32 shows it: "&&" for an ampersand, "&" before the
// letter that Alt clicks; its letter in upper case, or 0.
wchar_t mnemonic(const String& caption);
String withoutMnemonic(const String& caption);

} // namespace vcl::win32
