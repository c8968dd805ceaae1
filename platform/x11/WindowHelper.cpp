#include "x11/WindowHelper.h"

#include "x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace vcl::x11 {
namespace {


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

// ICCCM WM_STATE values, and the WM_HINTS layout: flags, input,
// initial_state, ...
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
constexpr uint32_t kWmHintsLength = 9;
constexpr uint32_t kStateHint = 1u << 1;

// ICCCM text: STRING when the name is Latin-1, otherwise COMPOUND_TEXT with
// an embedded UTF-8 segment. _NET_WM_ICON_NAME is written too, because a
// window Qt replaces during show misses it.
void writeIconNames(xcb_connection_t* c, xcb_window_t w, const QString& name)
{
    bool latin1 = true;
    for (QChar ch : name) {
        if (ch.unicode() > 0xff) {
            latin1 = false;
            break;
        }
    }
    QByteArray bytes;
    xcb_atom_t type = XCB_ATOM_STRING;
    if (latin1) {
        bytes = name.toLatin1();
        // STRING allows no control characters besides tab and newline.
        for (char& b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            if ((u < 0x20 && b != '\t' && b != '\n') || (u >= 0x7f && u < 0xa0))
                b = '?';
        }
    } else {
        type = atom(c, "COMPOUND_TEXT");
        bytes = QByteArray("\x1b%G") + name.toUtf8() + QByteArray("\x1b%@");
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_ICON_NAME, type, 8,
                        uint32_t(bytes.size()), bytes.constData());
    const QByteArray utf8 = name.toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_ICON_NAME"),
                        atom(c, "UTF8_STRING"), 8, uint32_t(utf8.size()), utf8.constData());
    xcb_flush(c);
}

class WindowHelper : public QObject, public QAbstractNativeEventFilter {
public:
    explicit WindowHelper(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("vcl_x11_window"));
        m_settle.setSingleShot(true);
        m_settle.setInterval(kSettleMs);
        connect(&m_settle, &QTimer::timeout, this, [this] { restoreSize(); });
        window->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~WindowHelper() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    static WindowHelper* of(QWidget* window)
    {
        // Found by name: the class has no meta-object, which Qt 6.8's typed
        // findChild requires.
        if (auto* h = dynamic_cast<WindowHelper*>(window->findChild<QObject*>(
                QStringLiteral("vcl_x11_window"), Qt::FindDirectChildrenOnly)))
            return h;
        return new WindowHelper(window);
    }

    void setFixedSize(QSize size)
    {
        m_fixed = size;
        applyLimit();
    }

    void minimizeWhenShown() { m_minimize = Minimize::Pending; }

    // The frame's place, given by the program: also where a restore goes,
    // should the window be maximised before the move has reached it.
    void moveHome(QPoint place)
    {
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

    void setIconName(const QString& name)
    {
        m_iconName = name;
        m_hasIconName = true;
        writeIconName();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::WinIdChange:
            applyLimit();
            // Qt writes only _NET_WM_ICON_NAME on a new native window.
            writeIconName();
            break;
        case QEvent::Show:
            // A window shown maximised has its designed place only now.
            if (!m_home && m_window->size() == m_fixed)
                m_home = framePos();
            // Qt may replace the X window inside show (e.g. after a stay-on-top
            // change) without WinIdChange and without its own icon name, so
            // look again once show has finished.
            QTimer::singleShot(0, this, [this] {
                if (nativeWindow() != m_written)
                    writeIconName();
            });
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
                    m_home = framePos();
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
            // A restore goes back to where the window was before. kwin
            // restores a window maximised right as it was managed to where
            // it was before the program's own move had reached it; on the way
            // back it reports other places first (the screen's corner).
            if (!(was & large) && (is & large))
                m_beforeLarge = m_home;
            if ((was & large) && !(is & (large | Qt::WindowMinimized))) {
                m_backHome = m_beforeLarge ? m_beforeLarge : m_home;
                m_beforeLarge.reset();
                m_userMoved = false;
                if (m_backHome)
                    m_settle.start();
            }
            // A manager may leave the maximised size in place (icewm after a
            // start maximised), with no resize to follow.
            if (m_window->size() != m_fixed && !(is & (Qt::WindowMinimized | large)))
                m_settle.start();
            break;
        }
        case QEvent::ScreenChangeInternal:
            applyLimit();
            break;
        default:
            break;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (!m_fixed.isValid() || e->window != nativeWindow())
                return false;
            return refuseOversize(e->width, e->height);
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (m_minimize != Minimize::No && e->window == nativeWindow()
                && e->atom == atom(connection(), "WM_STATE") && e->state == XCB_PROPERTY_NEW_VALUE)
                minimizeIfShownNormal();
            return false;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (m_minimize != Minimize::No && e->window == nativeWindow()) {
                m_mapped = true;
                minimizeIfShownNormal();
            }
            return false;
        }
        default:
            return false;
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
        // Back to the size Qt knows and, as some managers (icewm) move the
        // window to fit the request, to its place.
        const QSize keep = m_window->size() * ratio;
        const QPoint at = m_window->geometry().topLeft() * ratio;
        const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(keep.width()),
                                   uint32_t(keep.height())};
        xcb_connection_t* c = connection();
        xcb_configure_window(c, nativeWindow(),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(c);
        return true;
    }

    // Some managers (mutter) map a window that asked to start iconic as a
    // normal one, but honour a request to iconify it once it is mapped. The
    // window was shown without activation, so this takes no focus either.
    // A manager that honoured the request never maps the window before the
    // user restores it, and its WM_STATE says Iconic first.
    void minimizeIfShownNormal()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t w = nativeWindow();
        const xcb_atom_t wmState = atom(c, "WM_STATE");
        const auto cookie = xcb_get_property(c, 0, w, wmState, wmState, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        uint32_t state = 0;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            state = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        if (state == kIconicState) {
            m_minimize = Minimize::No;
            return;
        }
        if (state != kNormalState || !m_mapped)
            return;
        m_minimize = Minimize::No;
        xcb_client_message_event_t message {};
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

    // The QWindow's id, which unlike QWidget::internalWinId() follows an X
    // window replaced during show. Never forces a native window into
    // existence; WinIdChange follows when Qt creates one.
    xcb_window_t nativeWindow() const
    {
        const QWindow* handle = m_window->windowHandle();
        return handle && handle->handle() ? xcb_window_t(handle->winId()) : 0;
    }

    void writeIconName()
    {
        const xcb_window_t w = nativeWindow();
        xcb_connection_t* c = connection();
        if (!m_hasIconName || !w || !c)
            return;
        writeIconNames(c, w, m_iconName);
        m_written = w;
    }

    // Only sizes the window manager does not own are put back, where the
    // window was before the resize (managers move a window that grows
    // against the screen's edge). A size the manager insists on is accepted
    // after a second try rather than fought over.
    void restoreSize()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t id = nativeWindow();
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
        const WmControl wm = wmControl(c, id);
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
        if (!wm.any() && m_home) {
            // The place is the frame's, as the window was placed; the
            // client lies inside it by the frame's margins.
            m_window->setGeometry(QRect(*m_home + inset(), target));
        }
        else
            m_window->resize(target);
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
    QString m_iconName;
    bool m_hasIconName = false;
    enum class Minimize { No, Pending };
    Minimize m_minimize = Minimize::No;
    bool m_mapped = false;
    xcb_window_t m_written = 0;
    QTimer m_settle;
};

} // namespace

void guardFixedSize(QWidget* window, QSize size)
{
    WindowHelper::of(window)->setFixedSize(size);
}

QPoint moveFrameHome(QWidget* window, QPoint place)
{
    WindowHelper* helper = WindowHelper::of(window);
    helper->moveHome(place);
    return helper->framePos();
}

QPoint guardedFramePosition(QWidget* window)
{
    return WindowHelper::of(window)->framePos();
}

void guardIconName(QWidget* window, const QString& name)
{
    WindowHelper::of(window)->setIconName(name);
}

void showIconic(QWidget* window)
{
    if (!window)
        return;
    xcb_connection_t* c = connection();
    if (!c) {
        window->showMinimized();
        return;
    }
    // Qt's own minimised show also marks the window _NET_WM_STATE_HIDDEN.
    // mutter then counts it minimised, maps it all the same and ignores
    // every later request to iconify it. So the window is shown as a normal
    // one that asks for the iconic state in WM_HINTS alone, as ICCCM has
    // it; Qt learns the state from the manager's WM_STATE.
    WindowHelper::of(window)->minimizeWhenShown();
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
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kWmHintsLength, hints);
    window->show();
}

} // namespace vcl::x11
