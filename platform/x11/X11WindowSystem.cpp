// SPDX-License-Identifier: MIT
#include "x11/X11WindowSystem.h"

#include "x11/FixedSizeGuard.h"
#include "x11/FrameExtents.h"
#include "x11/IconName.h"
#include "x11/ShowIconic.h"
#include "x11/WindowManager.h"
#include "x11/X11Connection.h"
#include "x11/X11Display.h"
#include "x11/XWaylandTiling.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace vcl {
namespace {

// workaround: fluxbox-late-panels
// fluxbox (1.3) started after the program brings its toolbar a moment after
// it has framed the window, and until the program's move has reached it
// reports the window where it was before.
constexpr int kFluxboxLatePanelsMs = 3000;

// workaround: fluxbox-stay-normal
// fluxbox (1.3) maximises a dialog of fixed size from its window menu all
// the same: the request to undo it goes out at once.
class StayNormal : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        constexpr Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState() & grown)
                QTimer::singleShot(0, window,
                                   [window, grown] { window->setWindowState(window->windowState() & ~grown); });
        }
        return false;
    }
};

} // namespace

QString X11WindowSystem::displayName(const QScreen*) const
{
    return QString::fromLocal8Bit(qgetenv("DISPLAY"));
}

const DisplayEndpoint* X11WindowSystem::displayEndpoint() const
{
    return x11::display();
}

bool X11WindowSystem::watchConnection()
{
    m_watched = x11::connection();
    return m_watched;
}

bool X11WindowSystem::connectionBroken() const
{
    // No round trip: libxcb keeps the error in the connection itself.
    return m_watched && xcb_connection_has_error(m_watched);
}

void X11WindowSystem::installFixedSize(QWidget* window, QSize clientSize)
{
    if (!window || !clientSize.isValid())
        return;
    window->setMinimumSize(clientSize);
    window->resize(clientSize);
    x11::guardFixedSize(window, clientSize);
    x11::floatOnTilingXWayland(window, clientSize);
}

void X11WindowSystem::askNewWindowFrame()
{
    x11::askNewWindowFrame();
}

QMargins X11WindowSystem::newWindowFrame(QWidget* window)
{
    return x11::newWindowFrame(window);
}

void X11WindowSystem::showMinimized(QWidget* window)
{
    if (window)
        x11::showIconic(window);
}

void X11WindowSystem::keepOpenNormal(QWidget* window)
{
    // workaround: kwin-open-normal
    if (!window || !x11::connection())
        return;
    // kwin_x11 (seen with 5.27) maximises a window whose client reaches
    // the work area as it manages it, in the directions it reaches, and
    // centres it so that its left part lies off-screen. Only such a maximise
    // is undone: one in a direction the designed size (the minimum) does not
    // fill came from a rule, a script or the user. (A rule that maximises a
    // window too large for the screen looks the same.) The manager is asked
    // for only where the window was found maximised.
    x11::whenFramed(window, false, [window](QMargins) {
        const Qt::WindowStates state = window->windowState();
        const QScreen* screen = window->screen();
        if (!(state & Qt::WindowMaximized) || !screen || x11::windowManager() != x11::WindowManagerName::KWin)
            return;
        const QSize area = screen->availableGeometry().size();
        const QSize designed = window->minimumSize();
        const x11::WmControl wm = x11::wmControl(x11::connection(), xcb_window_t(window->winId()));
        if ((!wm.width || designed.width() >= area.width()) && (!wm.height || designed.height() >= area.height()))
            window->showNormal();
    });
}

QPoint X11WindowSystem::moveFrame(QWidget* window, QPoint place)
{
    return window ? x11::moveFrameHome(window, place) : QPoint();
}

QPoint X11WindowSystem::framePosition(QWidget* window)
{
    return window ? x11::guardedFramePosition(window) : QPoint();
}

void X11WindowSystem::whenFirstNormal(QWidget* window, std::function<void(QMargins)> place)
{
    if (window)
        x11::whenFramed(window, true, std::move(place));
}

int X11WindowSystem::latePanelsMs() const
{
    return x11::windowManager() == x11::WindowManagerName::Fluxbox ? kFluxboxLatePanelsMs : 0;
}

void X11WindowSystem::fixDialogSize(QWidget* dialog, QLayout* layout)
{
    WindowSystem::fixDialogSize(dialog, layout);
    if (dialog && x11::windowManager() == x11::WindowManagerName::Fluxbox)
        dialog->installEventFilter(new StayNormal(dialog));
}

void X11WindowSystem::activateAfterModal(QWidget* owner)
{
    if (!owner || !owner->isVisible() || (owner->windowState() & Qt::WindowMinimized)
        || QApplication::activeWindow() == owner)
        return;
    xcb_connection_t* c = x11::connection();
    const QWindow* handle = owner->windowHandle();
    if (c && handle && handle->handle()) {
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool ours = reply && reply->focus == xcb_window_t(handle->winId());
        std::free(reply);
        if (ours) {
            // workaround: kwin-focus-after-modal
            // The manager (kwin, after a click on the blocked owner) gave the
            // owner the X focus while the dialog was open; Qt passed it on to
            // the dialog, and with the X focus already in place no focus
            // event will follow now that the dialog is gone. Moving the
            // focus to the root and straight back makes the server send one.
            const xcb_window_t w = xcb_window_t(handle->winId());
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, root, XCB_CURRENT_TIME);
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
            xcb_flush(c);
            return;
        }
    }
    // Without a window manager the X focus fell to None with the dialog.
    owner->activateWindow();
}

void X11WindowSystem::setIconName(QWidget* window, const QString& name)
{
    if (!window)
        return;
    window->setWindowIconText(name);
    x11::keepIconName(window, name);
}

} // namespace vcl
