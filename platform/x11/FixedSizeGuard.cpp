// SPDX-License-Identifier: MIT
#include "x11/FixedSizeGuard.h"

#include "x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

namespace vcl::x11 {
namespace {

// workaround: x11-maximisable-fixed-size
// X has no hint for "maximisable but not resizable": managers offer
// maximise only to windows they may resize, and mutter, metacity, kwin and
// icewm round a maximised size down to base + k * increment, so a step that
// pins resizes also pins maximising (mutter and metacity then drop it, kwin
// and icewm keep the designed size inside a maximised frame). Equal minimum
// and maximum, or Motif hints without the resize function, drop maximise
// too. So the hints allow any size from the designed one up to the screen,
// with no step: every manager maximises to its work area, none lets a resize
// grow the window beyond the screen, and the window itself puts its designed
// size back once a user resize has settled.
constexpr int kMaxExtent = 32767;

// Time for a resize by mouse or keyboard to settle before the size is put back.
constexpr int kSettleMs = 250;
// workaround: x11-keyboard-resize-confirm
// A manager still in a keyboard resize (xfwm4, openbox) drops a configure
// request without a word, and Qt takes the size as granted: the request is
// sent again, at the settle pace, until the server has the size (some 2 s).
constexpr int kConfirmTries = 8;

class FixedSizeGuard : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit FixedSizeGuard(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("vcl_x11_fixed_size"));
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        connect(&m_settle, &QTimer::timeout, this, [this] { restoreSize(); });
        m_confirm.setSingleShot(true);
        m_confirm.setInterval(kSettleMs);
        connect(&m_confirm, &QTimer::timeout, this, [this] { confirmSize(); });
        m_wmStateAtom = atom(connection(), "_NET_WM_STATE");
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~FixedSizeGuard() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        if (xcb_connection_t* c = m_wmAsks.empty() ? nullptr : connection())
            for (const WmAsk& ask : m_wmAsks)
                xcb_discard_reply(c, ask.cookie.sequence);
    }

    static FixedSizeGuard* of(QWidget* window)
    {
        // Found by name: the class has no meta-object, which Qt 6.8's typed
        // findChild requires.
        if (auto* h = dynamic_cast<FixedSizeGuard*>(
                window->findChild<QObject*>(QStringLiteral("vcl_x11_fixed_size"), Qt::FindDirectChildrenOnly)))
            return h;
        return new FixedSizeGuard(window);
    }

    void setFixedSize(QSize size)
    {
        const bool first = !m_fixed.isValid();
        m_fixed = size;
        applyLimit();
        if (first)
            askWmState();
    }

    // The frame's place, given by the program: also where a restore goes,
    // should the window be maximised before the move has reached it.
    void moveHome(QPoint place)
    {
        for (WmAsk& ask : m_wmAsks)
            ask.home.reset();
        m_home = place;
        if (m_backHome)
            m_backHome = place;
        if (framePos() != place)
            placeFrame(place);
    }

    // The frame's place by the manager's margins as they are now. Qt's own
    // (pos()) keeps the margins it had when the client last moved: none for
    // a window made before its show, which the manager framed around the
    // client where it was.
    QPoint framePos() const { return m_window->geometry().topLeft() - inset(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::WinIdChange:
            applyLimit();
            askWmState();
            break;
        case QEvent::Show:
            // A window shown maximised has its designed place only now. A
            // place offered before is not waited for: it is this one.
            if (!m_home && m_window->size() == m_fixed)
                m_home = framePos();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (!m_fixed.isValid())
                break;
            if (m_window->size() == m_fixed) {
                m_refused = QSize();
                m_tries = 0;
                // Where the manager restores a window to is checked first.
                if (!(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !m_backHome)
                    offerHome(framePos());
            } else if (event->type() == QEvent::Resize) {
                m_settle.start();
            }
            break;
        case QEvent::WindowStateChange: {
            if (!m_fixed.isValid())
                break;
            const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            const Qt::WindowStates is = m_window->windowState();
            constexpr Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
            // workaround: kwin-restore-place
            // A restore goes back to where the window was before. kwin
            // restores a window maximised right as it was managed to where
            // it was before the program's own move had reached it; on the way
            // back it reports other places first (the screen's corner).
            if (!(was & large) && (is & large))
                m_beforeLarge = home();
            if ((was & large) && !(is & (large | Qt::WindowMinimized))) {
                m_backHome = m_beforeLarge ? m_beforeLarge : home();
                m_beforeLarge.reset();
                m_userMoved = false;
                if (m_backHome)
                    m_settle.start();
            }
            // workaround: icewm-maximised-size-kept
            // A manager may leave the maximised size in place (icewm after a
            // start maximised), with no resize to follow.
            if (m_window->size() != m_fixed && !(is & (Qt::WindowMinimized | large)))
                m_settle.start();
            break;
        }
        case QEvent::ScreenChangeInternal: applyLimit(); break;
        default: break;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        readWmState(Read::Arrived);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (m_fixed.isValid() && e->window == nativeWindow(m_window) && e->atom == m_wmStateAtom)
                askWmState();
            return false;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (!m_fixed.isValid() || e->window != nativeWindow(m_window))
                return false;
            return refuseOversize(e->width, e->height);
        }
        default: return false;
        }
    }

private:
    // The screen bounds every size a window manager may give: a resize by
    // mouse or keyboard stops there, and no request makes the window, and so
    // its backing store, larger than the screen.
    QSize limit() const
    {
        const QScreen* screen = m_window->screen();
        const QSize virtualSize = screen ? screen->virtualSize() : QSize(kMaxExtent, kMaxExtent);
        return virtualSize.expandedTo(m_fixed).boundedTo(QSize(kMaxExtent, kMaxExtent));
    }

    // The manager's state comes from its property's changes: each is asked
    // for as it is told, and read as it comes, never waited for at an event.
    void askWmState()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t id = nativeWindow(m_window);
        if (!c || !id || !m_fixed.isValid())
            return;
        m_wmAsks.push_back({x11::askWmState(c, id), std::nullopt});
        xcb_flush(c);
    }

    enum class Read { Arrived, Places, All };
    // Reads the answers that have come; waits for those a place depends on
    // (Places) or for every one asked (All).
    void readWmState(Read until)
    {
        xcb_connection_t* c = connection();
        while (c && !m_wmAsks.empty()) {
            const bool wait = until == Read::All
                || (until == Read::Places
                    && std::any_of(m_wmAsks.begin(), m_wmAsks.end(), [](const WmAsk& a) { return bool(a.home); }));
            void* answer = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (wait)
                answer = xcb_wait_for_reply(c, m_wmAsks.front().cookie.sequence, &error);
            else if (!xcb_poll_for_reply(c, m_wmAsks.front().cookie.sequence, &answer, &error))
                break;
            // A window gone meanwhile has no state.
            m_wm = wmControlOf(c, static_cast<xcb_get_property_reply_t*>(answer));
            m_wmKnown = true;
            std::free(answer);
            std::free(error);
            if (const std::optional<QPoint> place = m_wmAsks.front().home; place && !m_wm.any())
                m_home = place;
            m_wmAsks.pop_front();
        }
    }

    // The frame's place at the designed size becomes home unless the
    // manager's state held the size then: decided once the answer about
    // the state last told has come.
    void offerHome(QPoint place)
    {
        readWmState(Read::Arrived);
        if (!m_wmAsks.empty())
            m_wmAsks.back().home = place;
        else if (!currentWm().any())
            m_home = place;
    }

    std::optional<QPoint> home()
    {
        readWmState(Read::Places);
        return m_home;
    }

    // workaround: fluxbox-split-maximise
    // Whether the manager's state owns the window's size in some
    // direction, as it last told. Qt counts a window maximised only in
    // both; fluxbox (1.3) sets one direction, then the borderless frame of a
    // maximised window, then the other, and undoes them in the reverse
    // order. A frame place taken in between, from that frame's margins,
    // lies a border width off.
    WmControl currentWm()
    {
        if (!m_wmKnown && m_wmAsks.empty())
            askWmState();
        readWmState(Read::All);
        return m_wm;
    }

    void applyLimit()
    {
        if (!m_fixed.isValid())
            return;
        m_window->setMaximumSize(limit());
        if (QWindow* handle = m_window->windowHandle())
            handle->setMaximumSize(limit());
    }

    // Without a window manager, or with one that ignores the maximum, an
    // X client may still configure the window to any size. Qt then never
    // hears of it, and the window gets its size back.
    bool refuseOversize(int width, int height)
    {
        const QWindow* handle = m_window->windowHandle();
        const qreal ratio = handle ? handle->devicePixelRatio() : 1.0;
        const QSize most = limit() * ratio;
        if (width <= most.width() && height <= most.height())
            return false;
        // workaround: icewm-oversize-place
        // Back to the size Qt knows and, as some managers (icewm) move the
        // window to fit the request, to its place.
        configureAsKnown(ratio);
        return true;
    }

    // Asks the server for the geometry Qt takes the window to have.
    void configureAsKnown(qreal ratio)
    {
        const QSize keep = m_window->size() * ratio;
        const QPoint at = m_window->geometry().topLeft() * ratio;
        const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(keep.width()), uint32_t(keep.height())};
        xcb_connection_t* c = connection();
        xcb_configure_window(
            c, nativeWindow(m_window),
            XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(c);
    }

    // After a restore: the size Qt now reports is only asked for. Where
    // the server still has another, with no state of the manager's that
    // owns the size (a maximise, by the user or a rule), the request went
    // unanswered and is sent again.
    void confirmSize()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t id = nativeWindow(m_window);
        if (!c || !id || !m_window->isVisible() || m_window->size() != m_fixed
            || (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            || currentWm().any())
            return;
        const QWindow* handle = m_window->windowHandle();
        const qreal ratio = handle ? handle->devicePixelRatio() : 1.0;
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
        const QSize has = reply ? QSize(reply->width, reply->height) : QSize();
        std::free(reply);
        if (!has.isValid() || has == m_fixed * ratio || ++m_confirms > kConfirmTries)
            return;
        if (!buttonHeld(c, id))
            configureAsKnown(ratio);
        m_confirm.start();
    }

    // Only sizes the window manager does not own are put back, where the
    // window was before the resize (managers move a window that grows
    // against the screen's edge). A size the manager insists on is accepted
    // after a second try rather than fought over.
    void restoreSize()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t id = nativeWindow(m_window);
        if (!c || !id || !m_window->isVisible()
            || (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        if (buttonHeld(c, id)) {
            // Still dragging: the manager would override the size at once.
            // A window dragged out of its maximised state stays where the
            // user put it.
            m_userMoved = true;
            m_settle.start();
            return;
        }
        if (const std::optional<QPoint> back = std::exchange(m_backHome, std::nullopt)) {
            if (m_userMoved)
                m_home = framePos();
            else if (m_window->size() == m_fixed && framePos() != *back)
                placeFrame(*back);
        }
        const WmControl wm = currentWm();
        QSize target = m_window->size();
        if (!wm.width)
            target.setWidth(m_fixed.width());
        if (!wm.height)
            target.setHeight(m_fixed.height());
        if (target == m_window->size())
            return;
        if (m_window->size() == m_refused && m_tries >= 2)
            return;
        if (m_window->size() != m_refused)
            m_tries = 0;
        m_refused = m_window->size();
        ++m_tries;
        if (const std::optional<QPoint> at = home(); !wm.any() && at) {
            // The place is the frame's, as the window was placed; the
            // client lies inside it by the frame's margins.
            m_window->setGeometry(QRect(*at + inset(), target));
        } else
            m_window->resize(target);
        m_confirms = 0;
        m_confirm.start();
    }

    QPoint inset() const
    {
        const QWindow* handle = m_window->windowHandle();
        const QMargins frame = handle ? handle->frameMargins() : QMargins();
        return {frame.left(), frame.top()};
    }

    void placeFrame(QPoint place) { m_window->setGeometry(QRect(place + inset(), m_window->size())); }

    static bool buttonHeld(xcb_connection_t* c, xcb_window_t w)
    {
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, w), nullptr);
        const bool held = reply
            && (reply->mask & (XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 | XCB_KEY_BUT_MASK_BUTTON_3));
        std::free(reply);
        return held;
    }

    QWidget* m_window;
    QSize m_fixed;
    QSize m_refused;
    int m_tries = 0;
    // Where the frame goes back to: the window's place at its designed size.
    std::optional<QPoint> m_home;
    // Set from a restore until the window is checked to be back there.
    std::optional<QPoint> m_backHome;
    std::optional<QPoint> m_beforeLarge;
    bool m_userMoved = false;
    // The questions about the manager's state not yet read, each with the
    // place that becomes home should the answer leave the size free.
    struct WmAsk
    {
        xcb_get_property_cookie_t cookie;
        std::optional<QPoint> home;
    };
    std::deque<WmAsk> m_wmAsks;
    WmControl m_wm;
    bool m_wmKnown = false;
    xcb_atom_t m_wmStateAtom = XCB_ATOM_NONE;
    QTimer m_settle;
    QTimer m_confirm;
    int m_confirms = 0;
};

} // namespace

void guardFixedSize(QWidget* window, QSize size)
{
    FixedSizeGuard::of(window)->setFixedSize(size);
}

QPoint moveFrameHome(QWidget* window, QPoint place)
{
    FixedSizeGuard* helper = FixedSizeGuard::of(window);
    helper->moveHome(place);
    return helper->framePos();
}

QPoint guardedFramePosition(QWidget* window)
{
    return FixedSizeGuard::of(window)->framePos();
}

} // namespace vcl::x11
