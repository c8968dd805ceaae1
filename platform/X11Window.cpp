#include "X11Window.h"

#include "WaylandWindow.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace vcl::x11 {
namespace {

// The largest extent X can address (what Qt writes for an unlimited
// maximum). With the base size at the fixed size and a step this large, no
// size other than the base fits below the maximum, so window managers that
// honour increments pin user resizes, by mouse or keyboard, to the base
// size. Maximising ignores increments, and because minimum and maximum
// differ the window manager keeps offering maximise. Equal minimum and
// maximum sizes, or Motif hints without the resize function, make some
// window managers drop maximise altogether.
constexpr int kMaxExtent = 32767;

// A window manager that ignores increments gets the size put back once its
// resize has settled.
constexpr int kSettleMs = 250;

bool isXcb()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

xcb_connection_t* connection()
{
    if (!isXcb())
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool supportedByWm(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom)
{
    const auto cookie = xcb_get_property(c, 0, root, internAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + n, atom) != atoms + n;
    }
    std::free(reply);
    return found;
}

// _NET_FRAME_EXTENTS of a window, if set.
std::optional<QMargins> readFrameExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents)
{
    const auto cookie = xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<QMargins> result;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // Left, right, top, bottom.
        result = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return result;
}

// Dimensions the window manager currently controls; read-only use of the
// window manager's _NET_WM_STATE.
struct WmControl {
    bool width = false;
    bool height = false;
    bool any() const { return width || height; }
};

WmControl wmControl(xcb_connection_t* c, xcb_window_t w)
{
    WmControl result;
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t horz = internAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t vert = internAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t full = internAtom(c, "_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t hidden = internAtom(c, "_NET_WM_STATE_HIDDEN");
    const auto cookie = xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int n = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < n; ++i) {
            if (atoms[i] == horz)
                result.width = true;
            else if (atoms[i] == vert)
                result.height = true;
            else if (atoms[i] == full || atoms[i] == hidden)
                result.width = result.height = true;
        }
    }
    std::free(reply);
    return result;
}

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
        type = internAtom(c, "COMPOUND_TEXT");
        bytes = QByteArray("\x1b%G") + name.toUtf8() + QByteArray("\x1b%@");
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_ICON_NAME, type, 8,
                        uint32_t(bytes.size()), bytes.constData());
    const QByteArray utf8 = name.toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, internAtom(c, "_NET_WM_ICON_NAME"),
                        internAtom(c, "UTF8_STRING"), 8, uint32_t(utf8.size()), utf8.constData());
    xcb_flush(c);
}

class WindowHelper : public QObject {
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
    }

    static WindowHelper* of(QWidget* window)
    {
        if (auto* h = window->findChild<WindowHelper*>(QStringLiteral("vcl_x11_window"),
                                                        Qt::FindDirectChildrenOnly))
            return h;
        return new WindowHelper(window);
    }

    void setFixedSize(QSize size)
    {
        m_fixed = size;
        applyStep();
    }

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
            applyStep();
            // Qt writes only _NET_WM_ICON_NAME on a new native window.
            writeIconName();
            break;
        case QEvent::Show:
            // Qt may replace the X window inside show (e.g. after a stay-on-top
            // change) without WinIdChange and without its own icon name, so
            // look again once show has finished.
            QTimer::singleShot(0, this, [this] {
                if (nativeWindow() != m_written)
                    writeIconName();
            });
            break;
        case QEvent::Resize:
            if (!m_fixed.isValid())
                break;
            if (m_window->size() == m_fixed)
                m_refused = QSize();
            else
                m_settle.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // QWidget hands base size and increment to its QWindow only when they
    // change after creation, so a new native window gets them here, before
    // it is mapped.
    void applyStep()
    {
        QWindow* handle = m_window->windowHandle();
        if (!m_fixed.isValid() || !handle)
            return;
        handle->setBaseSize(m_fixed);
        handle->setSizeIncrement(QSize(kMaxExtent, kMaxExtent));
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

    // Only sizes the window manager does not own are put back, and a size
    // it insists on is accepted rather than fought over.
    void restoreSize()
    {
        xcb_connection_t* c = connection();
        const xcb_window_t id = nativeWindow();
        if (!c || !id || !m_window->isVisible()
            || (m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const WmControl wm = wmControl(c, id);
        QSize target = m_window->size();
        if (!wm.width)
            target.setWidth(m_fixed.width());
        if (!wm.height)
            target.setHeight(m_fixed.height());
        if (target == m_window->size())
            return;
        if (m_window->size() == m_refused)
            return;
        m_refused = m_window->size();
        m_window->resize(target);
    }

    QWidget* m_window;
    QSize m_fixed;
    QSize m_refused;
    QString m_iconName;
    bool m_hasIconName = false;
    xcb_window_t m_written = 0;
    QTimer m_settle;
};

} // namespace

void installFixedSize(QWidget* window, QSize clientSize)
{
    if (!window || !clientSize.isValid())
        return;
    if (vcl::wayland::isWayland()) {
        vcl::wayland::installFixedSize(window, clientSize);
        return;
    }
    if (!isXcb()) {
        window->setFixedSize(clientSize);
        return;
    }
    window->setMinimumSize(clientSize);
    window->setMaximumSize(kMaxExtent, kMaxExtent);
    // Kept on the widget too, so that later constraint updates, which copy
    // the widget's values to the native window, write the same hints.
    window->setBaseSize(clientSize);
    window->setSizeIncrement(kMaxExtent, kMaxExtent);
    window->resize(clientSize);
    WindowHelper::of(window)->setFixedSize(clientSize);
    vcl::wayland::floatOnTilingXWayland(window, clientSize);
}

QMargins newWindowFrame()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!screen || !supportedByWm(c, screen->root, request))
        return {};
    // Asked for a window of our own that is never mapped: a plain top-level
    // window gets the frame of any normal, resizable window with all its
    // title bar buttons, as ours is. Asking for the form's window instead
    // would make it natively before Qt has its show state, which Qt then
    // no longer applies (a window started minimised would open normal).
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = probe;
    event.type = request;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    // The answer is a property on that window. Qt's event thread takes the
    // events, so look at the property itself until it is there; window
    // managers answer within a millisecond or two.
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(250);
    std::optional<QMargins> answer;
    while (!(answer = readFrameExtents(c, probe, extents)) && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
    xcb_destroy_window(c, probe);
    xcb_flush(c);
    return answer.value_or(QMargins());
}

void whenFramed(QWidget* window, std::function<void(QMargins)> place)
{
    if (!window || !isXcb())
        return;
    // Qt learns the frame from the window tree or _NET_FRAME_EXTENTS once
    // the window manager has reparented the window.
    auto* timer = new QTimer(window);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [window, timer, place = std::move(place), tries = 50]() mutable {
        const QWindow* handle = window->windowHandle();
        const QMargins frame = handle && window->isVisible() ? handle->frameMargins() : QMargins();
        if (!frame.isNull())
            place(frame);
        if (!frame.isNull() || --tries <= 0)
            timer->deleteLater();
        else
            timer->start();
    });
    timer->setSingleShot(true);
    timer->start();
}

void setIconName(QWidget* window, const QString& name)
{
    if (!window)
        return;
    window->setWindowIconText(name);
    if (isXcb())
        WindowHelper::of(window)->setIconName(name);
}

} // namespace vcl::x11
