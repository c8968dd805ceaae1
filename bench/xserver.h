// SPDX-License-Identifier: MIT
#pragma once

// A private Xvfb with openbox, and the benchmark's own connection to it.

#include <xcb/xcb.h>

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct Display
{
    pid_t xvfb = -1;
    pid_t wm = -1;
    std::string name;
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    uint32_t idMask = 0;
    uint32_t ownBase = 0;
    uint32_t wmBase = 0;
    uint8_t damageEvent = 0;
    xcb_atom_t wmProtocols = 0;
    xcb_atom_t wmDeleteWindow = 0;
    xcb_atom_t supportingWmCheck = 0;

    xcb_atom_t atom(const char* text);
    void startServer();
    xcb_window_t wmCheckWindow();
    void startWindowManager(const std::vector<std::string>& env);
    void drain();
    void stop();
};

// Tells the watched client's top-level windows from the window manager's
// and the benchmark's own: the first new top-level window of any other
// client decides whose windows count.
class ClientWindows
{
public:
    explicit ClientWindows(const Display& display)
        : d(display)
    {
    }

    bool isClients(const xcb_create_notify_event_t& created);

private:
    const Display& d;
    bool haveBase = false;
    uint32_t clientBase = 0;
};
