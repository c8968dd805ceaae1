// SPDX-License-Identifier: MIT
#include "x11/WindowManager.h"

#include "x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>
#include <optional>

namespace vcl::x11 {
namespace {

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
        if (c == m_connection) {
            m_name = byName(managerName(c));
            return *m_name;
        }
        // First asked on this connection (an application made anew has a
        // new one): the atom's reply comes in with the name's, at no wait
        // of its own.
        constexpr char check[] = "_NET_SUPPORTING_WM_CHECK";
        const auto cookie = xcb_intern_atom(c, 0, uint16_t(sizeof check - 1), check);
        m_name = byName(managerName(c));
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
        m_check = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        m_connection = c;
        QCoreApplication::instance()->installNativeEventFilter(this);
        return *m_name;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == m_root && e->atom == m_check)
                m_name.reset();
        }
        return false;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_atom_t m_check = XCB_ATOM_NONE;
    xcb_window_t m_root = 0;
    std::optional<WindowManagerName> m_name;
};

} // namespace

WindowManagerName windowManager()
{
    // Never destroyed: the filter goes with the application object's list.
    static Known* known = new Known;
    xcb_connection_t* c = connection();
    return c ? known->get(c) : WindowManagerName::None;
}

bool tilingXWayland()
{
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK"))
        return true;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && windowManager() == WindowManagerName::WlrootsWm;
}

} // namespace vcl::x11
