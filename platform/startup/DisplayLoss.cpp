// SPDX-License-Identifier: MIT
#include "startup/DisplayLoss.h"

#include "startup/ChosenWindowSystem.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Until Qt has chosen its platform, either display may be the one lost.
enum Kind { X11, Wayland, Kinds };

// All written beforehand: once the display is gone, nothing is left to ask,
// and a signal handler may not allocate.
struct KnownDisplay
{
    char line[256] = {};
    size_t lineLength = 0;
    // The local server's sockets: for an X display given as ":N" or
    // "unix:N" the abstract one and the one in the file system, for
    // Wayland the compositor's; none for a remote display.
    sockaddr_un sockets[2] = {};
    socklen_t socketLengths[2] = {0, 0};
    int socketCount = 0;
    // How Qt words the loss, where there is no connection of ours to ask:
    // while the xcb plugin sets up its own, and on Wayland throughout.
    const char* words;
};
KnownDisplay known[Kinds] = {{.words = "The X11 connection broke"}, {.words = "The Wayland connection broke"}};

xcb_connection_t* watched = nullptr;
QtMessageHandler previousHandler = nullptr;
// The platform Qt chose, once it has: the other display is no longer ours.
std::atomic<int> chosen{-1};
// Set as the application object goes: its own xcb_disconnect() shuts the
// socket down, which the watching thread would take for the server's doing.
std::atomic<bool> closingOwnConnection{false};

bool mayBeOurs(Kind kind)
{
    const int platform = chosen;
    return known[kind].lineLength && (platform < 0 || platform == kind);
}

std::atomic_flag leaving = ATOMIC_FLAG_INIT;

[[noreturn]] void leave(Kind kind)
{
    // Several threads may see the loss at once: one line, from the first.
    if (leaving.test_and_set())
        for (;;)
            ::pause();
    // write() and _exit(): safe in a signal handler, and no destructor runs.
    ssize_t written = ::write(STDERR_FILENO, known[kind].line, known[kind].lineLength);
    (void)written;
    ::_exit(EXIT_FAILURE);
}

// No round trip: libxcb keeps the error in the connection itself.
bool connectionBroken()
{
    return watched && xcb_connection_has_error(watched);
}

bool isServerSocket(const KnownDisplay& display, const sockaddr_un& peer, socklen_t length)
{
    const size_t got = length - offsetof(sockaddr_un, sun_path);
    for (int i = 0; i < display.socketCount; ++i) {
        const size_t want = display.socketLengths[i] - offsetof(sockaddr_un, sun_path);
        // A file name may come back with its final NUL.
        const bool sameLength = got == want || (got == want + 1 && !peer.sun_path[want]);
        if (sameLength && std::memcmp(peer.sun_path, display.sockets[i].sun_path, want) == 0)
            return true;
    }
    return false;
}

// This process's connection to a local display: the descriptor, or -1.
int displaySocket(Kind& kind)
{
    // Qt opens its connection among the process's first descriptors.
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_un peer;
        socklen_t length = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        for (const Kind candidate : {X11, Wayland})
            if (mayBeOurs(candidate) && isServerSocket(known[candidate], peer, length)) {
                kind = candidate;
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
bool displayConnectionClosed(Kind& kind)
{
    const int fd = displaySocket(kind);
    return fd >= 0 && hungUp(fd, 0);
}

bool displayLost(Kind& kind)
{
    if (!watched)
        return displayConnectionClosed(kind);
    kind = X11;
    return connectionBroken();
}

struct sigaction previousSegv, previousBus;

// Qt's xcb plugin reads replies without checking them while it sets up its
// connection and screens; when the server goes at that moment it crashes.
// That crash is the lost display; any other is left to take its course
// with the handler from before: a fault recurs on return, a signal that
// was sent is sent again.
void faultHandler(int signal, siginfo_t* info, void*)
{
    Kind kind;
    if (displayLost(kind))
        leave(kind);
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
        if (connectionBroken())
            leave(X11);
    } else {
        for (const Kind kind : {X11, Wayland})
            if (mayBeOurs(kind) && message.startsWith(QLatin1String(known[kind].words)))
                leave(kind);
        // What Qt says once the server has gone (no EGL display, no
        // screen) is the loss too.
        Kind kind;
        if (displayConnectionClosed(kind))
            leave(kind);
    }
    if (type == QtWarningMsg && !defaultWarningsWanted
        && (!context.category || std::strcmp(context.category, "default") == 0))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Xlib's own answer to a broken connection, until Qt replaces it with one
// that reports through the message handler: a line of its own and exit().
int xlibIoError(Display*)
{
    leave(X11);
}

// Where logging rules filter Qt's message out, exit() still comes:
// registered once Qt is up, this leaves before the statics made until then
// are destroyed.
void atExit()
{
    Kind kind;
    if (displayLost(kind))
        leave(kind);
}

void addServerSocket(KnownDisplay& display, const char* path, bool abstract)
{
    const int i = display.socketCount++;
    const size_t length = std::min(std::strlen(path), sizeof display.sockets[i].sun_path - 2);
    sockaddr_un& address = display.sockets[i];
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The abstract name is the path after a leading NUL.
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path, length);
    display.socketLengths[i] = socklen_t(offsetof(sockaddr_un, sun_path) + length + (abstract ? 1 : 0));
}

void composeLine(KnownDisplay& display, const char* programName, const char* kind, const char* name)
{
    const int n = std::snprintf(display.line, sizeof display.line, "%s: lost the connection to the %sdisplay %s\n",
                                programName, kind, name);
    display.lineLength = n > 0 ? std::min(size_t(n), sizeof display.line - 1) : 0;
}

void prepareX11(const char* programName, const char* display)
{
    composeLine(known[X11], programName, "", display);
    const char* number = nullptr;
    if (display[0] == ':')
        number = display + 1;
    else if (std::strncmp(display, "unix:", 5) == 0)
        number = display + 5;
    if (!number || *number < '0' || *number > '9')
        return;
    const size_t digits = std::strspn(number, "0123456789");
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%.*s", int(digits), number);
    addServerSocket(known[X11], path, true);
    addServerSocket(known[X11], path, false);
}

void prepareWayland(const char* programName)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* name = display && *display ? display : "wayland-0";
    composeLine(known[Wayland], programName, "Wayland ", name);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    char path[sizeof known[Wayland].sockets[0].sun_path];
    if (name[0] == '/')
        std::snprintf(path, sizeof path, "%s", name);
    else if (runtime && *runtime)
        std::snprintf(path, sizeof path, "%s/%s", runtime, name);
    else
        return;
    addServerSocket(known[Wayland], path, false);
}

} // namespace

namespace vcl {

void endOnDisplayLoss(const char* programName, int argc, char** argv)
{
    previousHandler = qInstallMessageHandler(messageHandler);
    previousFilter = QLoggingCategory::installFilter(categoryFilter);
    prepareWayland(programName);
    // Qt's -display option wins over the environment.
    const char* display = std::getenv("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            display = argv[i + 1];
    if (display && *display)
        prepareX11(programName, display);
    struct sigaction action = {};
    action.sa_sigaction = faultHandler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &previousSegv);
    sigaction(SIGBUS, &action, &previousBus);
    // Xlib writes to the vanished server's socket without MSG_NOSIGNAL:
    // that must be an error it reports, not a signal that kills.
    std::signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(xlibIoError);
}

void watchDisplayConnection()
{
    // Post routines run before the platform plugin disconnects.
    qAddPostRoutine([] { closingOwnConnection = true; });
    const vcl::WindowSystem& windowSystem = vcl::windowSystem();
    if (windowSystem.kind() == vcl::WindowSystem::Kind::Wayland) {
        // Qt's X11 words can no longer come, nor a connection to that server.
        chosen = Wayland;
        std::atexit(atExit);
        return;
    }
    chosen = X11;
    if (watched || !known[X11].lineLength)
        return;
    xcb_connection_t* connection = windowSystem.xcbConnection();
    if (!connection)
        return;
    watched = connection;
    std::atexit(atExit);
    // The connection goes with the application object; the program may
    // still end normally after it.
    qAddPostRoutine([] { watched = nullptr; });
}

void watchDisplaySocket()
{
#if QT_VERSION > QT_VERSION_CHECK(6, 4, 255)
    std::thread([] {
        for (;;) {
            Kind kind;
            // Asked before the scan: under load the thread may stall after
            // a scan that found no connection yet, while Qt comes up and
            // opens one; that is no reason to stop watching.
            const bool qtUp = chosen >= 0;
            const int fd = displaySocket(kind);
            if (fd >= 0) {
                // Asked again now and then: Qt may close it and open another.
                if (hungUp(fd, 1000)) {
                    if (closingOwnConnection)
                        return;
                    leave(kind);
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
    Kind kind;
    if (displayLost(kind))
        leave(kind);
}

} // namespace vcl
