// SPDX-License-Identifier: MIT
#include "wayland/WaylandWindowSystem.h"

#include "wayland/WaylandWindow.h"

namespace vcl {

// Reports the Wayland kind and passes fixed-size requests on to the wayland namespace.
WindowSystem::Kind WaylandWindowSystem::kind() const
{
    return Kind::Wayland;
}

void WaylandWindowSystem::installFixedSize(QWidget* window, QSize clientSize)
{
    // A default QSize is (-1, -1) and is skipped; 0 by 0 counts as valid.
    if (window && clientSize.isValid())
        wayland::installFixedSize(window, clientSize);
}

} // namespace vcl
