// SPDX-License-Identifier: MIT
#include "startup/ChosenWindowSystem.h"

#include "wayland/WaylandWindowSystem.h"
#include "windowsystem/OffscreenWindowSystem.h"
#include "x11/X11WindowSystem.h"

#include <QGuiApplication>

namespace vcl {
namespace {

// Never destroyed: windows may still ask as the process ends.
WindowSystem* chosen = nullptr;

} // namespace

void chooseWindowSystem()
{
    if (chosen)
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        chosen = new X11WindowSystem;
    else if (platform.startsWith(QLatin1String("wayland")))
        chosen = new WaylandWindowSystem;
    else
        chosen = new OffscreenWindowSystem;
}

WindowSystem& windowSystem()
{
    chooseWindowSystem();
    return *chosen;
}

} // namespace vcl
