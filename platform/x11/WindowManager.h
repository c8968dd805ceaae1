// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <QByteArray>

// Which X11 window manager runs: the one place every rule for a manager
// asks. Asked of the server the first time a rule needs it, never before,
// and kept until the manager changes (one started after the program, or in
// place of another). Few X11 managers tell their version (openbox does): a
// rule is taken by the manager's name, for the versions its row in
// docs/workarounds.md names.

namespace vcl::x11 {

enum class WindowManagerName {
    None, // no manager that says so (_NET_SUPPORTING_WM_CHECK)
    Other,
    KWin,
    Fluxbox,
    // The X11 manager of a wlroots compositor (sway) under XWayland.
    WlrootsWm,
};

WindowManagerName windowManager();
// The running manager's version where it tells one (openbox), else empty.
QByteArray windowManagerVersion();

// Under XWayland, whether the compositor tiles X11 windows: sway, by the
// socket it names to the programs it starts (its X11 manager may not be up
// yet when the first client starts XWayland), or the wlroots manager. No
// round trip on plain X11.
bool tilingXWayland();

} // namespace vcl::x11
