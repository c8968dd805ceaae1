// SPDX-License-Identifier: MIT
#include "x11/ShowIconic.h"

#include "x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vcl::x11 {
namespace {

// ICCCM WM_STATE values, and the WM_HINTS layout: flags, input,
// initial_state, ...
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
constexpr uint32_t kWmHintsLength = 9;
constexpr uint32_t kStateHint = 1u << 1;

// Watches a window shown iconic until the window manager has either
// honoured that or mapped it normally; then it goes.
class IconicWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit IconicWatch(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~IconicWatch() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

protected:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || m_done)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == nativeWindow(m_window) && e->atom == atom(connection(), "WM_STATE")
                && e->state == XCB_PROPERTY_NEW_VALUE)
                minimizeIfShownNormal();
            return false;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (e->window == nativeWindow(m_window)) {
                m_mapped = true;
                minimizeIfShownNormal();
            }
            return false;
        }
        default: return false;
        }
    }

private:
    // Some managers (mutter) map a window that asked to start iconic as a
    // normal one, but honour a request to iconify it once it is mapped. The
    // window was shown without activation, so this takes no focus either.
    // A manager that honoured the request never maps the window before the
    // user restores it, and its WM_STATE says Iconic first.
    void minimizeIfShownNormal()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t w = nativeWindow(m_window);
        const xcb_atom_t wmState = atom(c, "WM_STATE");
        const auto cookie = xcb_get_property(c, 0, w, wmState, wmState, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        uint32_t state = 0;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            state = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        if (state == kIconicState) {
            done();
            return;
        }
        if (state != kNormalState || !m_mapped)
            return;
        done();
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = w;
        message.type = atom(c, "WM_CHANGE_STATE");
        message.data.data32[0] = kIconicState;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
    }

    void done()
    {
        m_done = true;
        deleteLater();
    }

    QWidget* m_window;
    bool m_mapped = false;
    bool m_done = false;
};

} // namespace

void showIconic(QWidget* window)
{
    if (!window)
        return;
    xcb_connection_t* c = connection();
    if (!c) {
        window->showMinimized();
        return;
    }
    // workaround: mutter-iconic-start
    // Qt's own minimised show also marks the window _NET_WM_STATE_HIDDEN.
    // mutter then counts it minimised, maps it all the same and ignores
    // every later request to iconify it. So the window is shown as a normal
    // one that asks for the iconic state in WM_HINTS alone, as ICCCM has
    // it; Qt learns the state from the manager's WM_STATE.
    new IconicWatch(window);
    const auto w = xcb_window_t(window->winId());
    const auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsLength);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    uint32_t hints[kWmHintsLength] = {};
    if (reply && reply->format == 32) {
        const int n = std::min(xcb_get_property_value_length(reply) / 4, int(kWmHintsLength));
        std::memcpy(hints, xcb_get_property_value(reply), size_t(n) * 4);
    }
    std::free(reply);
    hints[0] |= kStateHint;
    hints[2] = kIconicState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kWmHintsLength, hints);
    window->show();
}

} // namespace vcl::x11
