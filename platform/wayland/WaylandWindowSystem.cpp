// SPDX-License-Identifier: MIT
#include "wayland/WaylandWindowSystem.h"

#include "wayland/Compositor.h"
#include "wayland/WaylandDisplay.h"
#include "wayland/WaylandWindow.h"

#include <QLayout>
#include <QWidget>

#include <cstring>

namespace vcl {

const DisplayEndpoint* WaylandWindowSystem::displayEndpoint() const
{
    return wayland::display();
}

bool WaylandWindowSystem::dropsWarning(const char* category, const QString& message) const
{
    // workaround: sway-keyboard-leave
    // sway 1.12 sends the focused surface wl_keyboard.leave twice when a
    // keyboard leaves the seat (a virtual keyboard that ends); Qt warns of
    // the second as a compositor bug. sway 1.10 sends it once.
    return category && std::strcmp(category, "qt.qpa.wayland") == 0
        && message.startsWith(QLatin1String("Ignoring unexpected wl_keyboard.leave event."))
        && wayland::compositorVersion() >= 111;
}

void WaylandWindowSystem::installFixedSize(QWidget* window, QSize clientSize)
{
    // A default QSize is (-1, -1) and is skipped; 0 by 0 counts as valid.
    if (window && clientSize.isValid())
        wayland::installFixedSize(window, clientSize);
}

void WaylandWindowSystem::fixDialogSize(QWidget* dialog, QLayout* layout)
{
    // workaround: wayland-fixed-dialog
    // Qt's own Wayland frame (weston, mutter) offers maximise even to a
    // window of fixed size, and one that the compositor then maximises is
    // disconnected (xdg-shell wants the configured size): the dialog's size
    // is held as the main window's is.
    if (layout)
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    if (dialog)
        installFixedSize(dialog, dialog->size());
}

} // namespace vcl
