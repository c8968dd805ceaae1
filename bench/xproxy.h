// SPDX-License-Identifier: MIT
#pragma once

// A display of our own on 127.0.0.1 in front of an X server's local socket,
// as a remote X server is reached: each direction held back by a one-way
// delay, MIT-SHM not offered (a remote client's pictures go over the wire),
// and the watched client's blocking round trips counted.
//
// A round trip is counted when data holding a reply (or an error, or the
// connection's setup) reaches the client while all its threads sleep, and
// the client then sends before it sleeps again: it was waiting for that
// reply. An answer it reads later, while it waits for an event, is none;
// several replies it waits for in turn, all asked before the first came,
// count once. In lock-step mode the server's data is held until the client
// sleeps and then given up to its last reply, so that every such wait is
// seen however busy the machine is; with a delay alone a short wait under
// load may pass unseen.

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>

class XProxy
{
public:
    // serverDisplay: ":N" of an X server on this machine.
    void start(const std::string& serverDisplay);
    void stop();
    // "127.0.0.1:N", for the client's DISPLAY.
    const std::string& display() const { return m_display; }

    void setDelayMs(double ms) { m_delayMs = ms; }
    void setLockStep(bool on) { m_lockStep = on; }
    // The process whose round trips count from now on; the count starts
    // again at 0.
    void watch(pid_t pid);
    int roundTrips() const { return m_roundTrips; }
    // Each round trip counted goes to stderr with the major opcodes of the
    // requests it answers (X11/Xproto.h, or the extensions' as the server
    // numbered them).
    void setTrace(bool on) { m_trace = on; }

private:
    void run();

    std::string m_serverPath;
    std::string m_display;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<double> m_delayMs{0};
    std::atomic<bool> m_lockStep{false};
    std::atomic<pid_t> m_pid{0};
    std::atomic<int> m_roundTrips{0};
    // Counts only for connections opened since the last watch().
    std::atomic<int> m_generation{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_trace{false};
};
