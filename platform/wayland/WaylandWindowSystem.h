// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "windowsystem/WindowSystem.h"

namespace vcl {

// Native Wayland: the compositor places and frames the window; the client
// keeps its fixed size only in the normal state (wayland/WaylandWindow.h).
class WaylandWindowSystem final : public WindowSystem
{
public:
    // The compositor's socket; Qt hands out no connection to ask.
    const DisplayEndpoint* displayEndpoint() const override;
    bool dropsWarning(const char* category, const QString& message) const override;
    void installFixedSize(QWidget* window, QSize clientSize) override;
    bool takesConfiguredSize() const override { return true; }
    // The dialog follows the compositor's configures, as the main window.
    void fixDialogSize(QWidget* dialog, QLayout* layout) override;
};

} // namespace vcl
