// SPDX-License-Identifier: MIT
#include "x11/FrameExtents.h"

#include "x11/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>

namespace vcl::x11 {
namespace {

// Longest time a new window's map waits for the manager to tell its frame.
constexpr qint64 kFrameAnswerMs = 250;

// The answer to a GetProperty of _NET_FRAME_EXTENTS, if set.
std::optional<QMargins> frameExtentsOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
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

// The unmapped window whose frame the window manager was asked for, and
// the atom its answer comes in.
struct FrameQuestion
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t probe = 0;
    xcb_atom_t extents = XCB_ATOM_NONE;
    xcb_atom_t request = XCB_ATOM_NONE;
};
std::optional<FrameQuestion> frameQuestion;

} // namespace

void askNewWindowFrame()
{
    xcb_connection_t* c = connection();
    // Once per connection: an application made anew has a new one.
    if (frameQuestion && frameQuestion->connection == c)
        return;
    frameQuestion.emplace().connection = c;
    if (!c)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return;
    // The room's atoms in one batch: the one wait here is for them all.
    prefetchAtoms(c);
    FrameQuestion& question = *frameQuestion;
    question.request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    question.extents = atom(c, "_NET_FRAME_EXTENTS");
    // Asked for a window of our own that is never mapped: a plain top-level
    // window gets the frame of any normal, resizable window with all its
    // title bar buttons, as ours is. Asking for the form's window instead
    // would make it natively before Qt has its show state, which Qt then
    // no longer applies (a window started minimised would open normal).
    // Asked before the manager's _NET_SUPPORTED is read, with the answer: a
    // manager that does not know the message ignores it.
    question.probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, question.probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = question.probe;
    event.type = question.request;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

QMargins newWindowFrame(QWidget* window)
{
    askNewWindowFrame();
    const FrameQuestion question = *frameQuestion;
    frameQuestion.reset();
    xcb_connection_t* c = question.connection;
    if (!c || !question.probe)
        return {};
    // Whether the manager answers such questions, and the answer it set
    // on the probe while the form was being built: both in one wait.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto list = xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    const auto extents = xcb_get_property(c, 0, question.probe, question.extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* supported = xcb_get_property_reply(c, list, nullptr);
    const bool answers = listsAtom(supported, question.request);
    std::free(supported);
    std::optional<QMargins> answer;
    if (answers)
        answer = frameExtentsOf(c, extents);
    else
        xcb_discard_reply(c, extents.sequence);
    if (answers && !answer && window) {
        // A busy manager answers in the order it was asked: the question
        // before the window's map request, which it could not handle any
        // sooner. So the window is made now, and only its mapping waits for
        // the answer, a bounded time: a stalled manager maps nothing until
        // it runs again, then answers first; a manager started later, or one
        // that never answers, has its frame put in place once framed
        // (whenFirstNormal).
        window->winId();
        QElapsedTimer waited;
        waited.start();
        while (!answer && waited.elapsed() < kFrameAnswerMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            answer =
                frameExtentsOf(c, xcb_get_property(c, 0, question.probe, question.extents, XCB_ATOM_CARDINAL, 0, 4));
        }
    }
    xcb_destroy_window(c, question.probe);
    xcb_flush(c);
    return answer.value_or(QMargins());
}

namespace {

// Waits for the window to be shown with a frame that has stopped changing,
// and, where asked, in the normal state (neither minimised, maximised nor
// full screen): a window manager may frame a window started maximised or
// minimised anew when it is first restored. A manager that is stalled, or
// starts after the program, frames the window whenever it comes to it:
// every sign of framing (reparenting, mapping, new frame extents, a move)
// starts the look again, so the watch never gives up for good.
class FrameWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    FrameWatch(QWidget* window, bool normalOnly, std::function<void(QMargins)> place)
        : QObject(window)
        , m_window(window)
        , m_normalOnly(normalOnly)
        , m_place(std::move(place))
    {
        m_poll.setInterval(20);
        m_poll.setSingleShot(true);
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        window->installEventFilter(this);
        if (xcb_connection_t* c = connection()) {
            m_extents = atom(c, "_NET_FRAME_EXTENTS");
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
        lookAgain();
    }

    ~FrameWatch() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange: lookAgain(); break;
        default: break;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const xcb_window_t w = nativeWindow(m_window);
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // Qt takes the event after this filter; the look comes later.
        switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY:
            if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == w)
                lookAgain();
            break;
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == w)
                lookAgain();
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == w && e->atom == m_extents)
                lookAgain();
            break;
        }
        default: break;
        }
        return false;
    }

private:
    bool ready() const
    {
        return m_window->isVisible()
            && (!m_normalOnly
                || !(m_window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)));
    }

    void lookAgain()
    {
        m_tries = 0;
        if (!m_poll.isActive())
            m_poll.start();
    }

    void poll()
    {
        const QWindow* handle = m_window->windowHandle();
        if (!ready() || !handle) {
            m_last = QMargins();
            return;
        }
        const QMargins frame = handle->frameMargins();
        if (frame.isNull() || frame != m_last) {
            m_last = frame;
            // A second look, for a second. Without a window manager nothing
            // frames the window, and the next sign of one looks again.
            if (++m_tries < 50)
                m_poll.start();
            return;
        }
        m_window->removeEventFilter(this);
        QCoreApplication::instance()->removeNativeEventFilter(this);
        m_place(frame);
        deleteLater();
    }

    QWidget* m_window;
    bool m_normalOnly;
    std::function<void(QMargins)> m_place;
    QTimer m_poll;
    QMargins m_last;
    int m_tries = 0;
    xcb_atom_t m_extents = XCB_ATOM_NONE;
};

} // namespace

void whenFramed(QWidget* window, bool normalOnly, std::function<void(QMargins)> place)
{
    new FrameWatch(window, normalOnly, std::move(place));
}

} // namespace vcl::x11
