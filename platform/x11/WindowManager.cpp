// SPDX-License-Identifier: MIT
#include "x11/WindowManager.h"

#include "x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <optional>

namespace vcl::x11 {
namespace {

// Answers which window manager runs from a name kept between calls. One Known object asks the
// server through askManagerIdentity when it holds no name or the connection has changed, then
// turns the name into an enum value by exact comparison. The same object listens to native events
// and drops the name when the root's check property changes, so the next query asks again.
WindowManagerName byName(const QByteArray& name)
{
    if (name.isEmpty())
        return WindowManagerName::None;
    if (name == "KWin")
        return WindowManagerName::KWin;
    if (name == "Fluxbox")
        return WindowManagerName::Fluxbox;
    if (name == "wlroots wm")
        return WindowManagerName::WlrootsWm;
    return WindowManagerName::Other;
}

// The answer, forgotten when the root's _NET_SUPPORTING_WM_CHECK changes: a
// manager sets it as it starts. Qt selects the root's property changes.
class Known : public QAbstractNativeEventFilter
{
public:
    WindowManagerName get(xcb_connection_t* c)
    {
        if (m_name && c == m_connection)
            return *m_name;
        if (c != m_connection) {
            // First asked on this connection (an application made anew has
            // a new one).
            m_check = atom(c, "_NET_SUPPORTING_WM_CHECK");
            m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            if (!m_connection)
                QCoreApplication::instance()->installNativeEventFilter(this);
            m_connection = c;
        }
        const ManagerIdentity manager = askManagerIdentity(c);
        m_name = byName(manager.name);
        m_version = manager.version;
        return *m_name;
    }

    // Goes through get first: dropping the name leaves the old version in m_version until the next
    // query overwrites it.
    const QByteArray& version(xcb_connection_t* c)
    {
        get(c);
        return m_version;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks an event sent with SendEvent, so it is masked off before the type
        // is compared.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == m_root && e->atom == m_check)
                m_name.reset();
        }
        // False lets Qt handle the event as well.
        return false;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_atom_t m_check = XCB_ATOM_NONE;
    xcb_window_t m_root = 0;
    std::optional<WindowManagerName> m_name;
    QByteArray m_version;
};

// Never destroyed: the filter goes with the application object's list.
Known& known()
{
    static Known* known = new Known;
    return *known;
}

} // namespace

WindowManagerName windowManager()
{
    xcb_connection_t* c = connection();
    return c ? known().get(c) : WindowManagerName::None;
}

QByteArray windowManagerVersion()
{
    xcb_connection_t* c = connection();
    return c ? known().version(c) : QByteArray();
}

bool tilingXWayland()
{
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK"))
        return true;
    // WAYLAND_DISPLAY is tested first: where it is unset or empty, windowManager() is not called
    // and the server is not asked.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && windowManager() == WindowManagerName::WlrootsWm;
}

} // namespace vcl::x11
