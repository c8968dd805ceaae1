// SPDX-License-Identifier: MIT
#include "run.h"

#include "common.h"

#include <xcb/damage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

// Starts a program through the launcher, times its first drawing, asks it to close and waits for
// its exit. One loop serves two sources: X events from the display, which handle turns into
// firstDraw and lastDraw, and the launcher's pipe, which brings the exit message. Those two times
// and closeSent, all negative until they happen, tell which phase the run is in and so which
// deadline applies. A failed run returns with ok false and error set; a lost X connection or
// launcher ends the benchmark through die.
RunResult runOnce(Display& d, Launcher& launcher, const std::vector<std::string>& env,
                  const std::vector<std::string>& argv, const Timing& timing, const RunHooks& hooks)
{
    RunResult result;
    d.drain();
    std::map<xcb_window_t, xcb_damage_damage_t> windows; // the client's top-level windows
    ClientWindows clients(d);
    double firstDraw = -1;
    double lastDraw = -1;
    double closeSent = -1;
    xcb_window_t drawn = 0;

    const Msg started = launcher.launch(env, argv);
    if (hooks.started)
        hooks.started(started.pid);
    result.launcherMiB = double(started.maxrssKb) / 1024.0;
    const double t0 = started.timeMs;
    const int xfd = xcb_get_file_descriptor(d.c);

    auto handle = [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (!clients.isClients(*ev))
                return;
            // Damage on the client's own window: drawing by the window
            // manager into its frame does not count.
            const xcb_damage_damage_t damage = xcb_generate_id(d.c);
            xcb_damage_create(d.c, damage, ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(d.c);
            windows[ev->window] = damage;
        } else if (type == XCB_DESTROY_NOTIFY) {
            windows.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window);
        } else if (type == d.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            const double t = nowMs();
            if (firstDraw < 0) {
                firstDraw = t;
                drawn = ev->drawable;
            }
            lastDraw = t;
            // NON_EMPTY reports the step from an empty damage region to a filled one, so the
            // region is emptied here; otherwise later drawing would go unreported and the window
            // would seem settled too early.
            xcb_damage_subtract(d.c, ev->damage, XCB_NONE, XCB_NONE);
            xcb_flush(d.c);
        }
    };

    Msg exited{};
    bool hasExited = false;
    while (!hasExited) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(d.c)) {
            handle(e);
            std::free(e);
        }
        // xcb_poll_for_event gives null for an empty queue and for a broken connection alike, so
        // the two are told apart here.
        if (xcb_connection_has_error(d.c))
            die("lost the connection to Xvfb");
        const double now = nowMs();
        // With settleMs 300 and settleLimitMs 3000, a window first drawn at 800 and last at 1000
        // is closed at 1300; one that keeps redrawing every 100 ms is closed at 3800.
        if (closeSent < 0 && firstDraw >= 0
            && (now - lastDraw >= timing.settleMs || now - firstDraw >= timing.settleLimitMs)) {
            // Runs before the message goes out, so that a count taken in the hook leaves out the
            // traffic of closing.
            if (hooks.closing)
                hooks.closing();
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = drawn;
            message.type = d.wmProtocols;
            message.data.data32[0] = d.wmDeleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(d.c, 0, drawn, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
            xcb_flush(d.c);
            closeSent = nowMs();
            continue;
        }
        double wait = 0;
        if (firstDraw < 0)
            wait = t0 + timing.windowTimeoutMs - now;
        else if (closeSent < 0)
            wait = std::min(lastDraw + timing.settleMs, firstDraw + timing.settleLimitMs) - now;
        else
            wait = closeSent + timing.exitTimeoutMs - now;
        if (wait <= 0) {
            result.error = firstDraw < 0 ? "no drawing in its window" : "did not exit after the close request";
            kill(started.pid, SIGKILL);
            // The killed child's exit message is taken out of the pipe, or the next run would read
            // it as the exit of its own child.
            readAll(launcher.replies, &exited, sizeof exited);
            d.drain();
            return result;
        }
        pollfd fds[2] = {{xfd, POLLIN, 0}, {launcher.replies, POLLIN, 0}};
        // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline.
        if (poll(fds, 2, int(std::ceil(wait))) < 0 && errno != EINTR)
            die("poll failed");
        if (fds[1].revents) {
            if (!readAll(launcher.replies, &exited, sizeof exited))
                die("launcher is gone");
            hasExited = true;
        }
    }
    // Let the window manager drop its frame before the next run.
    const double quiet = nowMs() + 100;
    while (nowMs() < quiet) {
        d.drain();
        usleep(5000);
    }
    d.drain();

    // Leaving early is a failure even with exit code 0, as there is no close time to measure from.
    if (closeSent < 0) {
        result.error = "exited before it was closed";
        return result;
    }
    if (!WIFEXITED(exited.status) || WEXITSTATUS(exited.status) != 0) {
        result.error = WIFSIGNALED(exited.status) ? "killed by signal " + std::to_string(WTERMSIG(exited.status))
                                                  : "exit code " + std::to_string(WEXITSTATUS(exited.status));
        return result;
    }
    result.ok = true;
    result.firstDrawMs = firstDraw - t0;
    result.closeToExitMs = exited.timeMs - closeSent;
    result.maxrssMiB = double(exited.maxrssKb) / 1024.0;
    return result;
}
