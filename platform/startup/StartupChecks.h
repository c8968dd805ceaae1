// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <string>

class QFont;

// What the program needs of the window system before it opens a window:
// a colour depth that Qt can draw at, and a font with Latin letters. Each
// returns the one-line reason to stop, or nothing.
namespace vcl {

// Below 15 bits per pixel Qt's drawing crashes (a plain Qt window too).
// Call once the application object exists.
std::string colourDepthProblem();
// Without a font every text is an empty box: a window that teaches
// nothing. Checked with the application's default font, the program's own
// bitmap face included where it serves.
std::string fontProblem(const QFont& font);

} // namespace vcl
