// SPDX-License-Identifier: MIT
#include "x11/XWaylandTiling.h"

#include "x11/X11Connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace vcl::x11 {
namespace {

// Fixes the maximum as the window is shown, before it is mapped: sway has
// no maximised state, so a window that starts maximised stays tiled, which
// fills the output, as it does natively. Kept fixed after that: sway's
// fullscreen sets the X11 window's size whatever the hints say.
class FixOnShow : public QObject
{
public:
    FixOnShow(QWidget* window, QSize size)
        : QObject(window)
        , m_window(window)
        , m_size(size)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                m_window->setMaximumSize(m_size);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    QSize m_size;
};

} // namespace

void floatOnTilingXWayland(QWidget* window, QSize clientSize)
{
    // sway names itself to the programs it starts; its X11 window manager
    // may not be up yet when the first X11 client starts XWayland. Plain X11
    // sessions pay no round trip for the question.
    if (qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || windowManager().name != "wlroots wm")
            return;
    }
    new FixOnShow(window, clientSize);
}

} // namespace vcl::x11
