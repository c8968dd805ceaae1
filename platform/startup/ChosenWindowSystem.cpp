// SPDX-License-Identifier: MIT
#include "startup/ChosenWindowSystem.h"

#include "startup/DisplayLoss.h"
#include "startup/Platform.h"
#include "x11/X11Connection.h"

#include "wayland/WaylandWindowSystem.h"
#include "windowsystem/OffscreenWindowSystem.h"
#include "x11/X11WindowSystem.h"

#include <QGuiApplication>

namespace vcl {
namespace {

// Never destroyed: windows may still ask as the process ends.
WindowSystem* chosen = nullptr;

} // namespace

void prepareWindowSystem()
{
    if (platform::triesX11First())
        x11::startInterningAtoms(platform::x11DisplayOption(), closingStartupConnection);
}

void chooseWindowSystem()
{
    // Its connection is closed before the display's loss watch takes Qt
    // to be up.
    x11::finishInterningAtoms();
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
