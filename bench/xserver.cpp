// SPDX-License-Identifier: MIT
#include "xserver.h"

#include "common.h"

#include <xcb/damage.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Waits for the reply on each call, so every lookup costs a round trip.
xcb_atom_t Display::atom(const char* text)
{
    auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(text)), text);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

void Display::startServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        die("pipe failed");
    xvfb = fork();
    if (xvfb == 0) {
        close(fds[0]);
        // The child inherits the pipe's write end and passes its number to the server, which picks
        // a free display and writes its number there.
        const std::string fd = std::to_string(fds[1]);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only if exec failed; _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    // While the parent held a write end, a dying child would not give end of file and the read
    // below would hang.
    close(fds[1]);
    std::string number;
    char ch = 0;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    close(fds[0]);
    if (number.empty())
        die("Xvfb did not start (is it installed?)");
    name = ":" + number;
    c = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(c))
        die("cannot connect to Xvfb on " + name);
    const xcb_setup_t* setup = xcb_get_setup(c);
    root = xcb_setup_roots_iterator(setup).data->root;
    // The mask covers the bits a client chooses for its own ids; the rest identify the client.
    // With mask 0x1fffff, window 0x400003 belongs to base 0x400000.
    idMask = setup->resource_id_mask;
    ownBase = setup->resource_id_base & ~idMask;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present)
        die("the X server has no DAMAGE extension");
    damageEvent = damage->first_event;
    // The extension expects the version exchange before its other requests; the reply itself is
    // not needed.
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    wmProtocols = atom("WM_PROTOCOLS");
    wmDeleteWindow = atom("WM_DELETE_WINDOW");
    supportingWmCheck = atom("_NET_SUPPORTING_WM_CHECK");
    // Substructure events on the root report new top-level windows, the input isClients judges.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

// Returns 0 while the property is missing or malformed, which startWindowManager takes as "not
// ready yet".
xcb_window_t Display::wmCheckWindow()
{
    auto cookie = xcb_get_property(c, 0, root, supportingWmCheck, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    xcb_window_t w = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        w = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return w;
}

void Display::startWindowManager(const std::vector<std::string>& env)
{
    wm = fork();
    if (wm == 0) {
        // "NAME=value" sets a variable and a bare "NAME" removes it. The split is at the first
        // equals sign, so "A=b=c" sets A to "b=c".
        for (const auto& e : env) {
            const auto eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    const double deadline = nowMs() + 15000;
    xcb_window_t check = 0;
    // Polls about every 10 ms for up to 15 seconds; the non-blocking waitpid reports an early exit
    // without waiting out the deadline.
    while ((check = wmCheckWindow()) == 0) {
        if (nowMs() > deadline)
            die("openbox did not come up (no _NET_SUPPORTING_WM_CHECK on the root window)");
        int status = 0;
        if (waitpid(wm, &status, WNOHANG) == wm)
            die("openbox exited at start (is it installed?)");
        usleep(10000);
    }
    // The check window was created by the window manager, so its id yields the base that isClients
    // excludes.
    wmBase = check & ~idMask;
    drain();
}

void Display::drain()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(c))
        std::free(e);
}

// The window manager is ended before the server it depends on. The test for positive ids matters:
// kill with -1 would signal every process it may reach.
void Display::stop()
{
    if (c)
        xcb_disconnect(c);
    for (pid_t p : {wm, xvfb}) {
        if (p > 0) {
            kill(p, SIGTERM);
            waitpid(p, nullptr, 0);
        }
    }
}

bool ClientWindows::isClients(const xcb_create_notify_event_t& created)
{
    const uint32_t base = created.window & ~d.idMask;
    if (created.parent != d.root || base == d.ownBase || base == d.wmBase)
        return false;
    // The first foreign base is kept for the life of the object, so later clients are rejected.
    if (!haveBase) {
        haveBase = true;
        clientBase = base;
    }
    return base == clientBase;
}
