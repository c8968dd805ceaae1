// SPDX-License-Identifier: MIT
#include "startup/ChosenWindowSystem.h"

#include "wayland/WaylandDisplay.h"
#include "wayland/WaylandWindowSystem.h"
#include "windowsystem/OffscreenWindowSystem.h"
#include "x11/X11Display.h"
#include "x11/X11WindowSystem.h"

#include <QGuiApplication>

#include <atomic>

namespace vcl {
namespace {

// Never destroyed: windows may still ask as the process ends.
std::atomic<WindowSystem*> chosen = nullptr;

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

const WindowSystem* chosenWindowSystem()
{
    return chosen;
}

int describeDisplays(const char* programName, int argc, char** argv, void (*leave)(const DisplayEndpoint&),
                     const DisplayEndpoint* displays[2])
{
    int n = 0;
    if (const DisplayEndpoint* x = x11::describeDisplay(programName, argc, argv))
        displays[n++] = x;
    if (const DisplayEndpoint* w = wayland::describeDisplay(programName))
        displays[n++] = w;
    x11::onXlibIoError(leave);
    return n;
}

} // namespace vcl
