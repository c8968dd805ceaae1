// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// Which window system the program runs on, and what it says when none can
// be opened. Called around the construction of the application object.
namespace vcl::platform {

// Before the application object exists: names the desktop entry (Wayland's
// app id) and, unless the user chose a platform, prefers X11 (XWayland)
// where DISPLAY is set, with Wayland as the fallback when both are set.
// Keeps argv for a -platform option.
void choose(const char* appId, int argc, char** argv);

// Whether Qt's own start-up messages go out as they come: when the user
// asked for them through QT_DEBUG_PLUGINS or QT_LOGGING_RULES.
bool showQtMessages();

// Prints one line naming every platform tried and why each failed (plugin
// or server missing), then exits with 1 without a core dump.
[[noreturn]] void failStartup(const char* programName);

} // namespace vcl::platform
