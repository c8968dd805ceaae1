// SPDX-License-Identifier: MIT
#include "startup/DisplayLoss.h"

#include "startup/ChosenWindowSystem.h"
#include "windowsystem/DisplayEndpoint.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

using vcl::DisplayEndpoint;

// Until Qt has chosen its platform, any display described may be the one
// lost (X11 and Wayland, where both are set).
const DisplayEndpoint* known[2] = {};
int knownCount = 0;

// The window system whose connection is watched, once Qt is up and where
// it has one to ask.
const vcl::WindowSystem* watched = nullptr;
QtMessageHandler previousHandler = nullptr;
// The display of the window system chosen, once it is: the others are no
// longer ours.
std::atomic<bool> decided{false};
std::atomic<const DisplayEndpoint*> ours{nullptr};
// Set as the application object goes: its own disconnect shuts the socket
// down, which the watching thread would take for the server's doing.
std::atomic<bool> closingOwnConnection{false};

bool mayBeOurs(const DisplayEndpoint* display)
{
    return display && display->lineLength && (!decided || display == ours);
}

std::atomic_flag leaving = ATOMIC_FLAG_INIT;

[[noreturn]] void leave(const DisplayEndpoint& display)
{
    // Several threads may see the loss at once: one line, from the first.
    if (leaving.test_and_set())
        for (;;)
            ::pause();
    // write() and _exit(): safe in a signal handler, and no destructor runs.
    ssize_t written = ::write(STDERR_FILENO, display.line, display.lineLength);
    (void)written;
    ::_exit(EXIT_FAILURE);
}

// This process's connection to a local display: the descriptor, or -1.
int displaySocket(const DisplayEndpoint*& display)
{
    // Qt opens its connection among the process's first descriptors.
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_un peer;
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        for (int i = 0; i < knownCount; ++i)
            if (mayBeOurs(known[i]) && known[i]->isServerSocket(peer, length)) {
                display = known[i];
                return fd;
            }
    }
    return -1;
}

bool hungUp(int fd, int timeout)
{
    // POLLRDHUP alone: data to read does not wake the poll.
    pollfd state = {fd, POLLRDHUP, 0};
    return ::poll(&state, 1, timeout) == 1 && (state.revents & (POLLHUP | POLLRDHUP | POLLERR));
}

// Where Qt hands out no connection to ask (while it sets up its own, and
// on Wayland): has the server closed this process's connection to a local
// display? Asked of the socket itself, not of the display's name, which a
// server started again at once (a display manager does) may already hold.
const DisplayEndpoint* displayConnectionClosed()
{
    const DisplayEndpoint* display = nullptr;
    const int fd = displaySocket(display);
    return fd >= 0 && hungUp(fd, 0) ? display : nullptr;
}

const DisplayEndpoint* displayLost()
{
    if (!watched)
        return displayConnectionClosed();
    return watched->connectionBroken() ? ours.load() : nullptr;
}

struct sigaction previousSegv, previousBus;

// Qt's xcb plugin reads replies without checking them while it sets up its
// connection and screens; when the server goes at that moment it crashes.
// That crash is the lost display; any other is left to take its course
// with the handler from before: a fault recurs on return, a signal that
// was sent is sent again.
void faultHandler(int signal, siginfo_t* info, void*)
{
    if (const DisplayEndpoint* lost = displayLost())
        leave(*lost);
    sigaction(signal, signal == SIGSEGV ? &previousSegv : &previousBus, nullptr);
    if (info->si_code <= 0)
        raise(signal);
}

// What the logging rules say of Qt's uncategorised warnings, among them the
// platform plugins' report of a lost connection.
std::atomic<bool> defaultWarningsWanted{true};
QLoggingCategory::CategoryFilter previousFilter = nullptr;

// Rules that filter those warnings out would leave no moment to leave at
// where the plugin then calls _exit() (Wayland): they reach the message
// handler anyway, which drops all but the loss.
void categoryFilter(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (std::strcmp(category->categoryName(), "default") == 0) {
        defaultWarningsWanted = category->isWarningEnabled();
        category->setEnabled(QtWarningMsg, true);
    }
}

// Qt's platform plugins report a broken connection through the message
// handler (xcb from its event queue and from Xlib's I/O error handler)
// before they call exit() or _exit(): the moment to leave in place of
// their line, or of any other that the loss brought about.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (watched) {
        if (watched->connectionBroken())
            leave(*ours.load());
    } else {
        for (int i = 0; i < knownCount; ++i)
            if (mayBeOurs(known[i]) && message.startsWith(QLatin1String(known[i]->words)))
                leave(*known[i]);
        // What Qt says once the server has gone (no EGL display, no
        // screen) is the loss too.
        if (const DisplayEndpoint* lost = displayConnectionClosed())
            leave(*lost);
    }
    if (type == QtWarningMsg && !defaultWarningsWanted
        && (!context.category || std::strcmp(context.category, "default") == 0))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Where logging rules filter Qt's message out, exit() still comes:
// registered once Qt is up, this leaves before the statics made until then
// are destroyed.
void atExit()
{
    if (const DisplayEndpoint* lost = displayLost())
        leave(*lost);
}

} // namespace

namespace vcl {

void endOnDisplayLoss(const char* programName, int argc, char** argv)
{
    previousHandler = qInstallMessageHandler(messageHandler);
    previousFilter = QLoggingCategory::installFilter(categoryFilter);
    knownCount = describeDisplays(programName, argc, argv, leave, known);
    struct sigaction action = {};
    action.sa_sigaction = faultHandler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previousSegv);
    sigaction(SIGBUS, &action, &previousBus);
    // Xlib writes to the vanished server's socket without MSG_NOSIGNAL:
    // that must be an error it reports, not a signal that kills.
    std::signal(SIGPIPE, SIG_IGN);
}

void watchDisplayConnection()
{
    // Post routines run before the platform plugin disconnects.
    qAddPostRoutine([] { closingOwnConnection = true; });
    WindowSystem& windowSystem = vcl::windowSystem();
    // The other display's words can no longer come, nor a connection to
    // that server.
    ours = windowSystem.displayEndpoint();
    decided = true;
    if (watched || !mayBeOurs(ours))
        return;
    if (windowSystem.watchConnection())
        watched = &windowSystem;
    std::atexit(atExit);
    if (!watched)
        return;
    // The connection goes with the application object; the program may
    // still end normally after it.
    qAddPostRoutine([] { watched = nullptr; });
}

void watchDisplaySocket()
{
    // workaround: qt-after-64-socket-watch
#if QT_VERSION > QT_VERSION_CHECK(6, 4, 255)
    std::thread([] {
        for (;;) {
            // Asked before the scan: under load the thread may stall after
            // a scan that found no connection yet, while Qt comes up and
            // opens one; that is no reason to stop watching.
            const bool qtUp = decided;
            const DisplayEndpoint* display = nullptr;
            const int fd = displaySocket(display);
            if (fd >= 0) {
                // Asked again now and then: Qt may close it and open another.
                if (hungUp(fd, 1000)) {
                    if (closingOwnConnection)
                        return;
                    leave(*display);
                }
                continue;
            }
            // No connection once Qt is up (another platform, or the
            // application object gone): nothing to watch.
            if (qtUp)
                return;
            ::poll(nullptr, 0, 25);
        }
    }).detach();
#endif
}

void endIfDisplayLost()
{
    if (const DisplayEndpoint* lost = displayLost())
        leave(*lost);
}

} // namespace vcl
