// SPDX-License-Identifier: MIT
#include "wayland/WaylandWindow.h"

#include "wayland/Compositor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <qpa/qplatformnativeinterface.h>
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
#include <QtWaylandClient/private/qwaylandwindow_p.h>
#endif

#include "xdg-shell-client-protocol.h"

namespace vcl::wayland {
namespace {

// workaround: wayland-fixed-keeps-maximise
// Whether the compositor keeps every way to maximise (or make fullscreen)
// a window whose maximum equals its minimum, as measured: weston 10 and 14
// (maximise is the client's request there), sway 1.7 and 1.10 (no
// maximised state; fullscreen). kwin 5.27 and 6.3 refuse to maximise such
// a window; mutter 43 and 48 grant the client's own request but refuse its
// keyboard shortcut and window menu. There, and where not known, the size
// stays open to the compositor.
bool fixedKeepsMaximise()
{
    const CompositorName name = compositorName();
    return name == CompositorName::Sway || name == CompositorName::Weston;
}

// xdg-shell requires a maximised or fullscreen window to match the
// configured size exactly (weston drops a client that does not), and Qt
// clamps that size to the window's maximum. So the maximum is left open and
// the fixed size is held here instead. It starts out equal to the minimum
// only until the window is mapped: that is when a tiling compositor (sway)
// decides to float a window whose minimum equals its maximum, as it does
// with dialogs, rather than stretch it over a tile. After that the
// compositor alone hears the fixed maximum in the normal state, where it
// keeps maximise for such a window: Qt's own stays open.
class FixedSize : public QObject
{
public:
    FixedSize(QWidget* window, QSize size)
        : QObject(window)
        , m_window(window)
        , m_size(size)
    {
        m_hold.setSingleShot(true);
        m_hold.setInterval(0);
        connect(&m_hold, &QTimer::timeout, this, [this] { hold(); });
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::WindowStateChange: {
            // Asked for before or as the compositor's configure arrives.
            const Qt::WindowStates wide = Qt::WindowMaximized | Qt::WindowFullScreen;
            if (m_window->windowState() & wide) {
                openMaximum();
                if (!m_mapped)
                    m_startedWide = true;
            } else {
                if (m_mapped && static_cast<QWindowStateChangeEvent*>(event)->oldState().testAnyFlags(wide))
                    m_restored = true;
                m_hold.start();
                if (m_mapped)
                    tellFixed(true);
            }
            if (!m_mapped && (m_window->windowState() & Qt::WindowMinimized))
                m_minimiseOnMap = true;
            break;
        }
        case QEvent::Show: watchWindow(); break;
        case QEvent::Paint:
            // The first frame maps the window; the next commit carries the
            // open maximum.
            if (!m_mapped) {
                m_mapped = true;
                QTimer::singleShot(0, this, [this] { mapped(); });
            }
            break;
        case QEvent::Resize:
            // workaround: sway-configure-loop
            // At once, before the repaint that the new size asks for: a
            // frame at the compositor's size would be shown, and answered
            // with a new size by sway 1.10, without end.
            hold();
            break;
        default: break;
        }
        return false;
    }

private:
    // Qt's own frame changes the QWindow's state without going through the
    // widget, and only on the compositor's answer does the widget hear it.
    void watchWindow()
    {
        QWindow* handle = m_window->windowHandle();
        if (!handle || handle == m_watched)
            return;
        m_watched = handle;
        connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
                openMaximum();
                tellFixed(false);
            }
        });
    }

    // workaround: weston-minimise-before-map
    // A minimise request before the window has a surface on screen is
    // lost (weston drops it), so it is asked again once mapped; the
    // window is not activated for it.
    void mapped()
    {
        openMaximum();
        tellFixed(true);
        if (m_minimiseOnMap)
            if (QWindow* handle = m_window->windowHandle())
                handle->setWindowStates(Qt::WindowMinimized);
    }

    void openMaximum()
    {
        if (m_open)
            return;
        m_open = true;
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    // The compositor's view of the maximum: the client size in the normal
    // state (not resizable), open while maximised or fullscreen. The next
    // commit carries it.
    void tellFixed(bool fixed)
    {
        const Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
        if (fixed && ((m_window->windowState() & notNormal) || (m_startedWide && !m_restored)))
            return;
        if (fixed == m_toldFixed || !fixedKeepsMaximise())
            return;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        QWindow* handle = m_window->windowHandle();
        auto* toplevel = native && handle
            ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", handle))
            : nullptr;
        if (!toplevel)
            return;
        m_toldFixed = fixed;
        // workaround: qt68-title-bar-in-minimum
        // Equal to the minimum that Qt tells. Qt 6.8 counts its own title
        // bar (weston's, mutter's) in; Qt 6.4 does not.
        QSize minimum = m_size;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        minimum = minimum.grownBy(handle->frameMargins());
#endif
        xdg_toplevel_set_max_size(toplevel, fixed ? minimum.width() : 0, fixed ? minimum.height() : 0);
        m_window->update();
    }

    // workaround: qt610-configured-states
    // The states of the configure being applied. Qt 6.11 resizes the
    // window to a maximised or fullscreen configure before the widget hears
    // of that state; Qt's own window has it already.
    Qt::WindowStates configuredStates() const
    {
        Qt::WindowStates states = m_window->windowState();
#if QT_VERSION >= QT_VERSION_CHECK(6, 10, 0)
        if (QWindow* handle = m_window->windowHandle())
            if (auto* platform = static_cast<QtWaylandClient::QWaylandWindow*>(handle->handle()))
                states |= platform->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
#endif
        return states;
    }

    // In the normal state the client may choose its size; it keeps its own.
    void hold()
    {
        if (configuredStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        // Asked to start maximised, a compositor without that state (sway)
        // places the window itself, in a tile: that size is kept until the
        // user restores it from a maximised state.
        if (m_startedWide && !m_restored)
            return;
        if (m_window->size() != m_size) {
            m_window->resize(m_size);
            // The configure is acknowledged; the compositor waits for a
            // commit (sway holds its transaction), which a size that ends
            // where it was does not bring by itself on Qt 6.8.
            m_window->update();
        }
    }

    QWidget* m_window;
    QSize m_size;
    QWindow* m_watched = nullptr;
    QTimer m_hold;
    bool m_open = false;
    bool m_mapped = false;
    bool m_startedWide = false;
    bool m_restored = false;
    bool m_minimiseOnMap = false;
    bool m_toldFixed = false;
};

} // namespace

void installFixedSize(QWidget* window, QSize clientSize)
{
    window->setMinimumSize(clientSize);
    window->setMaximumSize(clientSize);
    window->resize(clientSize);
    new FixedSize(window, clientSize);
}

} // namespace vcl::wayland
