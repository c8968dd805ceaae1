// SPDX-License-Identifier: MIT
#include "interaction.h"

#include "common.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

// Places in the main window at scale 1, from its design: the For loop's
// "Berechnen" button and result field, and "Abbrechen", which empties the
// fields again.
struct Rect
{
    int x, y, w, h;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};
// Relative to the client's window; moveTo() adds the window's place on the screen. The middle of
// this button is (16 + 105 / 2, 291 + 28 / 2) = (68, 305).
constexpr Rect kCompute{16, 291, 105, 28};
constexpr Rect kResult{238, 294, 35, 24};
constexpr Rect kCancel{384, 524, 105, 28};

// Edges that only touch do not count: kResult ends at x = 238 + 35 = 273, and a drawn area
// starting at 273 misses it.
bool intersects(const Rect& r, const xcb_rectangle_t& a)
{
    return a.x < r.x + r.w && r.x < a.x + a.width && a.y < r.y + r.h && r.y < a.y + a.height;
}

// Time on a CPU and voluntary context switches of each thread, by thread id.
struct Usage
{
    std::map<long, std::pair<double, long>> threads;
};

// Takes a snapshot of counters that only grow, so two of them are needed for a cost. If the
// process is gone, the result is empty.
Usage readUsage(pid_t pid)
{
    Usage u;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return u;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = dir + "/" + e->d_name;
        double ns = 0;
        // The first field is the time spent on a CPU, in nanoseconds. It stays 0 if the thread
        // ended after it was listed.
        std::ifstream(task + "/schedstat") >> ns;
        long voluntary = 0;
        std::ifstream status(task + "/status");
        // The match must be at the start of the line, which keeps "nonvoluntary_ctxt_switches:"
        // out. 24 is the length of the matched prefix.
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                voluntary = std::atol(line.c_str() + 24);
        u.threads[std::atol(e->d_name)] = {ns / 1e6, voluntary};
    }
    closedir(d);
    return u;
}

// Sums over the threads of the later snapshot and scales to a minute: 5 ms of CPU in 10 s gives 5
// * 60 / 10 = 30. A thread missing from the first snapshot started in between and counts from
// zero; one that has ended since no longer counts.
IdleCost difference(const Usage& a, const Usage& b, double seconds)
{
    double cpu = 0;
    long wakeups = 0;
    for (const auto& [tid, after] : b.threads) {
        auto before = a.threads.find(tid);
        const std::pair<double, long> start =
            before == a.threads.end() ? std::pair<double, long>{0, 0} : before->second;
        cpu += after.first - start.first;
        wakeups += after.second - start.second;
    }
    return {cpu * 60 / seconds, double(wakeups) * 60 / seconds};
}

// Follows the windows of one launched program and feeds it pointer input. State changes only
// inside pump(), which passes each event to handle(); the other methods wait by way of pump(), so
// drawing is noticed only while one of them runs.
struct Client
{
    explicit Client(Display& display)
        : d(display)
        , windows(display)
    {
    }

    Display& d;
    ClientWindows windows;
    // Zero until the first damage event, whose window is then kept for good.
    xcb_window_t window = 0;
    // Negative until something has been drawn; measureInteraction() waits for that change.
    double lastDraw = -1;
    // Called with each drawn rectangle of the client's window.
    std::function<void(const xcb_rectangle_t&)> onDraw;

    void handle(xcb_generic_event_t* e)
    {
        // The top bit marks events sent by another client and is not part of the type.
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (!windows.isClients(*ev))
                return;
            // Every drawing operation, with its rectangle. The client's first
            // windows are never shown: its window is the first one drawn.
            xcb_damage_create(d.c, xcb_generate_id(d.c), ev->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            // The request must leave the buffer now: drawing done before the server has the damage
            // object is not reported.
            xcb_flush(d.c);
        } else if (type == d.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (!window)
                window = ev->drawable;
            if (ev->drawable != window)
                return;
            lastDraw = nowMs();
            if (onDraw)
                onDraw(ev->area);
        }
    }

    // Handles events until `done` holds or the time is up; false on timeout.
    bool pump(double timeoutMs, const std::function<bool()>& done)
    {
        const double deadline = nowMs() + timeoutMs;
        for (;;) {
            // The queue is emptied before polling, because xcb may have read events from the
            // socket already and poll() would not wake for those.
            while (xcb_generic_event_t* e = xcb_poll_for_event(d.c)) {
                handle(e);
                std::free(e);
            }
            if (xcb_connection_has_error(d.c))
                die("lost the connection to Xvfb");
            // Without a condition the loop runs for the whole time and then reports success;
            // idle() uses it that way to keep handling events while it measures.
            if (done && done())
                return true;
            const double left = deadline - nowMs();
            if (left <= 0)
                return !done;
            pollfd fd{xcb_get_file_descriptor(d.c), POLLIN, 0};
            // At most 20 ms per wait, so that conditions that depend on time alone, as in
            // settle(), are checked again without an event. Rounding up avoids spinning on a zero
            // timeout in the last fraction of a millisecond.
            poll(&fd, 1, int(std::ceil(std::min(left, 20.0))));
        }
    }

    // Waits until nothing has been drawn for `quietMs`.
    bool settle(double quietMs, double timeoutMs)
    {
        // Quiet time counts from the later of this moment and the last drawing. A window that has
        // been still for long is thus watched for `quietMs` all the same, which gives a reaction
        // to the latest input time to appear.
        const double start = nowMs();
        return pump(timeoutMs, [&] { return nowMs() - std::max(lastDraw, start) >= quietMs; });
    }

    // For motion, x and y are root coordinates; for buttons, `detail` is the button number and the
    // position is left out.
    void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0)
    {
        xcb_test_fake_input(d.c, type, detail, XCB_CURRENT_TIME, d.root, x, y, 0);
        xcb_flush(d.c);
    }

    int16_t rootX = 0, rootY = 0;

    void moveTo(const Rect& r) { fake(XCB_MOTION_NOTIFY, 0, int16_t(rootX + r.cx()), int16_t(rootY + r.cy())); }

    // Press and release at the middle of `r`; returns when the release is sent.
    double click(const Rect& r)
    {
        moveTo(r);
        // Lets drawing caused by the pointer's arrival end before the press. On a timeout the
        // click goes on regardless.
        settle(30, 1000);
        fake(XCB_BUTTON_PRESS, 1);
        settle(10, 500);
        fake(XCB_BUTTON_RELEASE, 1);
        return nowMs();
    }
};

} // namespace

// Launches the program and, on that one process, measures idle cost as started, click latency,
// idle cost with the field focused and idle cost without focus, then asks it to close. The order
// matters, as each step builds on the focus and pointer position left by the one before. The
// Exited message is read on each path after the launch.
InteractionResult measureInteraction(Display& d, Launcher& launcher, const std::vector<std::string>& env,
                                     const std::string& program, int clicks, double idleSeconds)
{
    InteractionResult result;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(d.c, &xcb_test_id);
    if (!xtest || !xtest->present) {
        result.error = "the X server has no XTEST extension";
        return result;
    }
    // Events left over from earlier runs must not be taken for this program's.
    d.drain();
    Client s(d);
    const Msg started = launcher.launch(env, {program});
    // Kills the program and takes its Exited message off the pipe. If that stayed there, the next
    // launch() would read it where it expects Started.
    auto finish = [&](const std::string& error) {
        result.error = error;
        kill(started.pid, SIGKILL);
        Msg exited{};
        readAll(launcher.replies, &exited, sizeof exited);
        d.drain();
        return result;
    };
    if (!s.pump(20000, [&] { return s.lastDraw >= 0; }) || !s.settle(300, 5000))
        return finish("no drawing in its window");
    // Asks the server where the window's corner lies on the screen, since a window manager may
    // have moved or framed it.
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(d.c, xcb_translate_coordinates(d.c, s.window, d.root, 0, 0), nullptr);
    if (!at)
        return finish("cannot place its window");
    s.rootX = at->dst_x;
    s.rootY = at->dst_y;
    std::free(at);
    // The pointer away from every control.
    s.fake(XCB_MOTION_NOTIFY, 0, int16_t(s.rootX + 740), int16_t(s.rootY + 110));
    s.settle(300, 2000);

    // Lets the window come to rest, then compares two snapshots. The elapsed time is measured, not
    // taken from `idleSeconds`, as the wait may run over.
    auto idle = [&](IdleCost& cost) {
        s.settle(300, 2000);
        const Usage before = readUsage(started.pid);
        const double t0 = nowMs();
        s.pump(idleSeconds * 1000, {});
        const double seconds = (nowMs() - t0) / 1000;
        cost = difference(before, readUsage(started.pid), seconds);
    };
    idle(result.asStarted);

    bool resultDrawn = false;
    // Captures a local by reference, so it is removed again after the loop.
    s.onDraw = [&](const xcb_rectangle_t& r) {
        if (intersects(kResult, r))
            resultDrawn = true;
    };
    for (int i = 0; i < clicks; ++i) {
        // Empties the field, so that the next computation has something to draw. The wait after it
        // keeps that drawing out of the measurement.
        s.click(kCancel);
        s.settle(50, 2000);
        // The pointer is already on the button before the click, so drawing for its arrival is
        // over early.
        s.moveTo(kCompute);
        s.settle(50, 2000);
        resultDrawn = false;
        const double released = s.click(kCompute);
        // The press may have drawn the field before; count from the release.
        resultDrawn = false;
        if (!s.pump(2000, [&] { return resultDrawn; }))
            return finish("the result field was not drawn after a click on Berechnen");
        // lastDraw is when the event was read here, so the latency includes its way through the
        // server.
        result.latencyMs.push_back(s.lastDraw - released);
    }
    s.onDraw = nullptr;

    // A click in the result field focuses it: its caret blinks.
    s.click(kResult);
    idle(result.fieldFocused);

    // Another window takes the focus.
    const xcb_window_t other = xcb_generate_id(d.c);
    xcb_create_window(d.c, XCB_COPY_FROM_PARENT, other, d.root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The window must be mapped before it gets the focus, because the server refuses to focus a
    // window that is not viewable.
    xcb_map_window(d.c, other);
    xcb_flush(d.c);
    s.settle(200, 2000);
    xcb_set_input_focus(d.c, XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
    xcb_flush(d.c);
    idle(result.unfocused);
    xcb_destroy_window(d.c, other);

    // The request a window manager sends for its close button, so the program can shut down in its
    // normal way.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = s.window;
    message.type = d.wmProtocols;
    message.data.data32[0] = d.wmDeleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(d.c, 0, s.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(d.c);
    // The launcher writes to this pipe once the program has ended, so waiting for the exit is
    // waiting for data.
    pollfd fd{launcher.replies, POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0)
        return finish("did not exit after the close request");
    Msg exited{};
    readAll(launcher.replies, &exited, sizeof exited);
    d.drain();
    result.ok = true;
    return result;
}
