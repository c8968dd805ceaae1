// Start-up benchmark: runs the program, a minimal Qt window and a raw xcb
// client under a private Xvfb with openbox, and prints time to first drawing,
// close-to-exit time and peak memory; with --callgrind, instruction counts.
//
// Children are started by a small launcher forked before anything else:
// a child's ru_maxrss includes the peak of the process it was forked from,
// so that process is kept as small as possible.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

[[noreturn]] void die(const std::string& message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// Moves all `size` bytes through read() or write(), across short transfers
// and interruptions.
template <class Byte, class Transfer>
bool transferAll(Transfer transfer, int fd, Byte* p, size_t size)
{
    while (size > 0) {
        const ssize_t n = transfer(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    return transferAll(::write, fd, static_cast<const char*>(data), size);
}

bool readAll(int fd, void* data, size_t size)
{
    return transferAll(::read, fd, static_cast<char*>(data), size);
}

// ---------------------------------------------------------------- launcher

enum class MsgKind : int { Started = 1, Exited = 2 };

struct Msg {
    MsgKind kind;
    pid_t pid;
    int status;
    long maxrssKb;     // Exited: the child's; Started: the launcher's own
    double timeMs;     // Started: just before fork; Exited: when wait4 returned
};

// Request: NUL-separated strings; "NAME=value" sets, "NAME" unsets, an empty
// string ends the environment, the rest is argv.
[[noreturn]] void launcherLoop(int requests, int replies)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (;;) {
        uint32_t length = 0;
        if (!readAll(requests, &length, sizeof length))
            _exit(0);
        std::vector<char> buffer(length + 1, '\0');
        if (!readAll(requests, buffer.data(), length))
            _exit(0);
        std::vector<char*> env;
        std::vector<char*> argv;
        bool inEnv = true;
        for (size_t i = 0; i < length;) {
            char* s = buffer.data() + i;
            const size_t n = std::strlen(s);
            if (inEnv && n == 0)
                inEnv = false;
            else
                (inEnv ? env : argv).push_back(s);
            i += n + 1;
        }
        argv.push_back(nullptr);
        Msg started{MsgKind::Started, 0, 0, 0, nowMs()};
        const pid_t pid = fork();
        if (pid == 0) {
            close(requests);
            close(replies);
            for (char* e : env) {
                if (char* eq = std::strchr(e, '=')) {
                    *eq = '\0';
                    setenv(e, eq + 1, 1);
                } else {
                    unsetenv(e);
                }
            }
            execvp(argv[0], argv.data());
            _exit(127);
        }
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        started.pid = pid;
        started.maxrssKb = self.ru_maxrss;
        writeAll(replies, &started, sizeof started);
        if (pid < 0)
            continue;
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        Msg exited{MsgKind::Exited, pid, status, usage.ru_maxrss, nowMs()};
        writeAll(replies, &exited, sizeof exited);
    }
}

struct Launcher {
    int requests = -1;
    int replies = -1;
    pid_t pid = -1;

    void start()
    {
        int toLauncher[2];
        int fromLauncher[2];
        if (pipe2(toLauncher, O_CLOEXEC) != 0 || pipe2(fromLauncher, O_CLOEXEC) != 0)
            die("pipe failed");
        pid = fork();
        if (pid < 0)
            die("fork failed");
        if (pid == 0) {
            close(toLauncher[1]);
            close(fromLauncher[0]);
            launcherLoop(toLauncher[0], fromLauncher[1]);
        }
        close(toLauncher[0]);
        close(fromLauncher[1]);
        requests = toLauncher[1];
        replies = fromLauncher[0];
    }

    Msg launch(const std::vector<std::string>& env, const std::vector<std::string>& argv)
    {
        std::string payload;
        for (const auto& e : env)
            payload += e + '\0';
        payload += '\0';
        for (const auto& a : argv)
            payload += a + '\0';
        const auto length = uint32_t(payload.size());
        if (!writeAll(requests, &length, sizeof length) || !writeAll(requests, payload.data(), payload.size()))
            die("launcher is gone");
        Msg reply{};
        if (!readAll(replies, &reply, sizeof reply) || reply.kind != MsgKind::Started || reply.pid < 0)
            die("cannot start " + argv[0]);
        return reply;
    }
};

// ---------------------------------------------------------------- X server

struct Display {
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

    xcb_atom_t atom(const char* text)
    {
        auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(text)), text);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void startServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            die("pipe failed");
        xvfb = fork();
        if (xvfb == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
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
        idMask = setup->resource_id_mask;
        ownBase = setup->resource_id_base & ~idMask;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        if (!damage || !damage->present)
            die("the X server has no DAMAGE extension");
        damageEvent = damage->first_event;
        free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        wmProtocols = atom("WM_PROTOCOLS");
        wmDeleteWindow = atom("WM_DELETE_WINDOW");
        supportingWmCheck = atom("_NET_SUPPORTING_WM_CHECK");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
    }

    xcb_window_t wmCheckWindow()
    {
        auto cookie = xcb_get_property(c, 0, root, supportingWmCheck, XCB_ATOM_WINDOW, 0, 1);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        xcb_window_t w = 0;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            w = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return w;
    }

    void startWindowManager(const std::vector<std::string>& env)
    {
        wm = fork();
        if (wm == 0) {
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
        while ((check = wmCheckWindow()) == 0) {
            if (nowMs() > deadline)
                die("openbox did not come up (no _NET_SUPPORTING_WM_CHECK on the root window)");
            int status = 0;
            if (waitpid(wm, &status, WNOHANG) == wm)
                die("openbox exited at start (is it installed?)");
            usleep(10000);
        }
        wmBase = check & ~idMask;
        drain();
    }

    void drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);
    }

    void stop()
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
};

// ---------------------------------------------------------------- one run

struct Timing {
    double windowTimeoutMs;  // exec until first drawing
    double settleMs;         // no drawing for this long: the window is up
    double settleLimitMs;    // close at the latest this long after first drawing
    double exitTimeoutMs;    // close request until exit
};

struct RunResult {
    bool ok = false;
    std::string error;
    double firstDrawMs = 0;
    double closeToExitMs = 0;
    double maxrssMiB = 0;
    double launcherMiB = 0;
};

RunResult runOnce(Display& d, Launcher& launcher, const std::vector<std::string>& env,
                  const std::vector<std::string>& argv, const Timing& timing)
{
    RunResult result;
    d.drain();
    std::map<xcb_window_t, xcb_damage_damage_t> windows;  // the client's top-level windows
    bool haveBase = false;
    uint32_t clientBase = 0;
    double firstDraw = -1;
    double lastDraw = -1;
    double closeSent = -1;
    xcb_window_t drawn = 0;

    const Msg started = launcher.launch(env, argv);
    result.launcherMiB = double(started.maxrssKb) / 1024.0;
    const double t0 = started.timeMs;
    const int xfd = xcb_get_file_descriptor(d.c);

    auto handle = [&](xcb_generic_event_t* e) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            const uint32_t base = ev->window & ~d.idMask;
            if (ev->parent != d.root || base == d.ownBase || base == d.wmBase)
                return;
            if (!haveBase) {
                haveBase = true;
                clientBase = base;
            }
            if (base != clientBase)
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
        if (xcb_connection_has_error(d.c))
            die("lost the connection to Xvfb");
        const double now = nowMs();
        if (closeSent < 0 && firstDraw >= 0
            && (now - lastDraw >= timing.settleMs || now - firstDraw >= timing.settleLimitMs)) {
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
            readAll(launcher.replies, &exited, sizeof exited);
            d.drain();
            return result;
        }
        pollfd fds[2] = {{xfd, POLLIN, 0}, {launcher.replies, POLLIN, 0}};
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

// ---------------------------------------------------------------- figures

double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v)
{
    return v.empty() ? NAN : *std::min_element(v.begin(), v.end());
}

struct Series {
    std::string label;
    std::string path;
    std::vector<double> firstDraw, closeToExit, maxrss;
    int failures = 0;
};

std::string baseName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

void record(Series& s, const RunResult& r, bool verbose)
{
    if (!r.ok) {
        ++s.failures;
        std::fprintf(stderr, "  %s: run failed: %s\n", s.label.c_str(), r.error.c_str());
        return;
    }
    s.firstDraw.push_back(r.firstDrawMs);
    s.closeToExit.push_back(r.closeToExitMs);
    s.maxrss.push_back(r.maxrssMiB);
    if (verbose)
        std::printf("  %-9s first drawing %8.2f ms  close to exit %8.2f ms  peak RSS %7.2f MiB\n", s.label.c_str(),
                    r.firstDrawMs, r.closeToExitMs, r.maxrssMiB);
}

void printRow(const Series& s)
{
    std::printf("%-9s %-16s %8.2f %8.2f   %8.2f %8.2f   %8.2f %8.2f   %3zu", s.label.c_str(),
                baseName(s.path).c_str(), median(s.firstDraw), minimum(s.firstDraw), median(s.closeToExit),
                minimum(s.closeToExit), median(s.maxrss), minimum(s.maxrss), s.firstDraw.size());
    if (s.failures)
        std::printf("  (%d failed)", s.failures);
    std::printf("\n");
}

// ---------------------------------------------------------------- callgrind

struct Profile {
    uint64_t total = 0;
    std::string command;
    // Exclusive cost per (object, file of the instructions, function).
    struct Key {
        std::string object, file, function;
        bool operator<(const Key& o) const
        {
            return std::tie(object, file, function) < std::tie(o.object, o.file, o.function);
        }
    };
    std::map<Key, uint64_t> self;
    // Inclusive cost per function (callees' costs as callgrind recorded
    // them; recursion counts more than once).
    std::map<std::string, uint64_t> inclusive;
    std::map<std::string, std::string> functionFile;  // function -> its own file (fl)
    std::map<std::string, std::string> functionObject;
};

// Reads callgrind's output format: compressed names "(id) name", cost lines
// "position cost", and the line after "calls=" holding a call's inclusive cost.
Profile readProfile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        die("cannot read " + path);
    Profile p;
    std::unordered_map<std::string, std::string> files, functions, objects;
    auto name = [](std::unordered_map<std::string, std::string>& table, const std::string& value) {
        if (value.size() > 1 && value[0] == '(') {
            const auto close = value.find(')');
            const std::string id = value.substr(0, close + 1);
            if (close + 1 < value.size()) {
                std::string text = value.substr(close + 1);
                if (!text.empty() && text[0] == ' ')
                    text.erase(0, 1);
                table[id] = text;
                return text;
            }
            return table[id];
        }
        return value;
    };
    std::string object, fileOfFunction, file, function, functionKey;
    int positions = 1;
    bool nextIsCall = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const char first = line[0];
        if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '*') {
            std::istringstream fields(line);
            std::string token;
            for (int i = 0; i < positions; ++i)
                fields >> token;
            uint64_t cost = 0;
            fields >> cost;
            if (nextIsCall) {
                nextIsCall = false;
                p.inclusive[functionKey] += cost;
            } else {
                p.self[{object, file, function}] += cost;
                p.inclusive[functionKey] += cost;
            }
            continue;
        }
        const auto eq = line.find('=');
        const auto colon = line.find(':');
        if (colon != std::string::npos && (eq == std::string::npos || colon < eq)) {
            const std::string key = line.substr(0, colon);
            std::string value = line.substr(colon + 1);
            if (!value.empty() && value[0] == ' ')
                value.erase(0, 1);
            if (key == "positions")
                positions = value == "instr line" ? 2 : 1;
            else if (key == "summary" || key == "totals")
                p.total = std::max<uint64_t>(p.total, std::strtoull(value.c_str(), nullptr, 10));
            else if (key == "cmd")
                p.command = value;
            continue;
        }
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "ob") {
            object = name(objects, value);
        } else if (key == "fl") {
            fileOfFunction = file = name(files, value);
        } else if (key == "fi" || key == "fe") {
            file = name(files, value);
        } else if (key == "fn") {
            function = name(functions, value);
            file = fileOfFunction;
            functionKey = function;
            p.functionFile.emplace(functionKey, fileOfFunction);
            p.functionObject.emplace(functionKey, object);
        } else if (key == "cob") {
            name(objects, value);
        } else if (key == "cfi" || key == "cfl") {
            name(files, value);
        } else if (key == "cfn") {
            name(functions, value);
        } else if (key == "calls") {
            nextIsCall = true;
        }
    }
    if (p.total == 0)
        for (const auto& [k, v] : p.self)
            p.total += v;
    return p;
}

std::string normalPath(std::string path)
{
    for (size_t at; (at = path.find("/./")) != std::string::npos;)
        path.erase(at, 2);
    for (size_t at; (at = path.find("/../")) != std::string::npos && at > 0;) {
        const size_t start = path.rfind('/', at - 1);
        if (start == std::string::npos)
            break;
        path.erase(start, at + 3 - start);
    }
    return path;
}

bool isOwnFile(const std::string& file, const std::string& root)
{
    const std::string f = normalPath(file);
    return f.rfind(root + "/platform/", 0) == 0 || f == root + "/uKavrilent1.cpp" || f == root + "/pKavrilent1.cpp";
}

std::string shortFunction(const std::string& function, size_t width)
{
    return function.size() <= width ? function : function.substr(0, width - 3) + "...";
}

std::string shortFile(const std::string& file, const std::string& root)
{
    const std::string f = normalPath(file);
    if (f.rfind(root + "/", 0) == 0)
        return f.substr(root.size() + 1);
    return baseName(f);
}

std::string functionStem(const std::string& function)
{
    return function.substr(0, function.find('('));
}

// ---------------------------------------------------------------- main

struct Options {
    std::string program, baseline, floor, sourceRoot, valgrind = "valgrind", workDir;
    int pairs = 30;
    int warmup = 3;
    bool callgrind = false;
    bool verbose = false;
    std::vector<std::string> landmarks;
};

void usage()
{
    std::puts("usage: bench_startup --program PATH --baseline PATH [--floor PATH] [--pairs N] [--warmup N]\n"
              "                     [--verbose] [--callgrind [--source-root DIR] [--valgrind PATH]\n"
              "                     [--keep DIR] [--landmark FUNCTION]...]");
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                die(a + " needs a value");
            return argv[++i];
        };
        if (a == "--program")
            o.program = value();
        else if (a == "--baseline")
            o.baseline = value();
        else if (a == "--floor")
            o.floor = value();
        else if (a == "--pairs")
            o.pairs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--warmup")
            o.warmup = std::max(0, std::atoi(value().c_str()));
        else if (a == "--callgrind")
            o.callgrind = true;
        else if (a == "--source-root")
            o.sourceRoot = normalPath(value());
        else if (a == "--valgrind")
            o.valgrind = value();
        else if (a == "--keep")
            o.workDir = value();
        else if (a == "--landmark")
            o.landmarks.push_back(value());
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else
            die("unknown option " + a);
    }
    if (o.program.empty() || o.baseline.empty()) {
        usage();
        std::exit(2);
    }
    while (o.sourceRoot.size() > 1 && o.sourceRoot.back() == '/')
        o.sourceRoot.pop_back();
    if (o.landmarks.empty())
        o.landmarks = {"main",
                       "QApplication::QApplication",
                       "TApplication::Initialize",
                       "QGuiApplication::setWindowIcon",
                       "QIcon::QIcon",
                       "QTranslator::load",
                       "TApplication::CreateForm",
                       "vcl::FormReader::read",
                       "TApplication::Run",
                       "QWidget::show",
                       "QApplication::exec",
                       "QCoreApplication::exec",
                       "TApplication::Finalize",
                       "QApplication::~QApplication",
                       "exit"};
    return o;
}

std::string makeTempDir(const char* stem)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/" + stem + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        die("mkdtemp failed");
    return buffer.data();
}

void removeTree(const std::string& dir)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("rm", "rm", "-rf", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    waitpid(pid, nullptr, 0);
}

int timingMode(const Options& o, Display& d, Launcher& launcher, const std::vector<std::string>& env)
{
    const Timing timing{20000, 300, 3000, 10000};
    Series program{"program", o.program, {}, {}, {}, 0};
    Series baseline{"baseline", o.baseline, {}, {}, {}, 0};
    Series floor{"floor", o.floor, {}, {}, {}, 0};
    double launcherMiB = 0;

    std::printf("Start-up benchmark on Xvfb %s (1280x1024x24) with openbox\n", d.name.c_str());
    std::printf("warm-up: %d run(s) each; then %d pairs program/baseline interleaved", o.warmup, o.pairs);
    if (!o.floor.empty())
        std::printf(", then %d run(s) of the xcb floor", o.pairs);
    std::printf("\n");
    std::fflush(stdout);

    for (int i = 0; i < o.warmup; ++i) {
        for (const Series* s : {&program, &baseline, &floor}) {
            if (s->path.empty())
                continue;
            const RunResult r = runOnce(d, launcher, env, {s->path}, timing);
            if (!r.ok)
                std::fprintf(stderr, "  warm-up %s: %s\n", s->label.c_str(), r.error.c_str());
        }
    }
    for (int i = 0; i < o.pairs; ++i) {
        for (Series* s : {&program, &baseline}) {
            const RunResult r = runOnce(d, launcher, env, {s->path}, timing);
            launcherMiB = std::max(launcherMiB, r.launcherMiB);
            record(*s, r, o.verbose);
        }
    }
    if (!o.floor.empty())
        for (int i = 0; i < o.pairs; ++i)
            record(floor, runOnce(d, launcher, env, {floor.path}, timing), o.verbose);

    std::printf("\n%-9s %-16s %17s   %17s   %17s   %3s\n", "", "", "first drawing ms", "close to exit ms",
                "peak RSS MiB", "");
    std::printf("%-9s %-16s %8s %8s   %8s %8s   %8s %8s   %3s\n", "", "", "median", "min", "median", "min", "median",
                "min", "n");
    printRow(program);
    printRow(baseline);
    if (!o.floor.empty())
        printRow(floor);
    std::printf("(peak RSS is ru_maxrss from wait4; it includes the launcher's own %.2f MiB)\n", launcherMiB);
    if (program.firstDraw.empty() || baseline.firstDraw.empty()) {
        std::printf("\nno ratios: a program never completed a run\n");
        return EXIT_FAILURE;
    }
    auto ratio = [](const std::vector<double>& a, const std::vector<double>& b, double (*f)(const std::vector<double>&)) {
        return f(a) / f(b);
    };
    auto med = [](const std::vector<double>& v) { return median(v); };
    std::printf("\nratios program / baseline      median   min\n");
    std::printf("  first drawing               %6.3f %6.3f   (aim <= 1.20)\n",
                ratio(program.firstDraw, baseline.firstDraw, med), ratio(program.firstDraw, baseline.firstDraw, minimum));
    std::printf("  close to exit               %6.3f %6.3f\n", ratio(program.closeToExit, baseline.closeToExit, med),
                ratio(program.closeToExit, baseline.closeToExit, minimum));
    std::printf("  peak memory                 %6.3f %6.3f   (aim <= 1.10)\n", ratio(program.maxrss, baseline.maxrss, med),
                ratio(program.maxrss, baseline.maxrss, minimum));
    std::fflush(stdout);
    return program.failures || baseline.failures ? EXIT_FAILURE : EXIT_SUCCESS;
}

int callgrindMode(const Options& o, Display& d, Launcher& launcher, const std::vector<std::string>& env)
{
    const Timing timing{180000, 2000, 30000, 120000};
    const bool keep = !o.workDir.empty();
    const std::string dir = keep ? o.workDir : makeTempDir("bench-callgrind");
    mkdir(dir.c_str(), 0700);

    struct Entry {
        std::string label, path, out;
        Profile profile;
        bool ok = false;
    };
    std::vector<Entry> entries = {{"program", o.program, dir + "/program.callgrind", {}, false},
                                  {"baseline", o.baseline, dir + "/baseline.callgrind", {}, false}};
    if (!o.floor.empty())
        entries.push_back({"floor", o.floor, dir + "/floor.callgrind", {}, false});

    std::printf("Instruction counts under callgrind, exec to exit (window drawn, then closed), Xvfb %s with openbox\n",
                d.name.c_str());
    std::fflush(stdout);
    // One plain run first, so that caches (fontconfig) are warm for all.
    for (const Entry& e : entries)
        runOnce(d, launcher, env, {e.path}, Timing{20000, 300, 3000, 10000});
    for (Entry& e : entries) {
        const RunResult r = runOnce(d, launcher, env,
                                    {o.valgrind, "-q", "--tool=callgrind", "--callgrind-out-file=" + e.out, e.path}, timing);
        if (!r.ok) {
            std::printf("%-9s %s: %s\n", e.label.c_str(), baseName(e.path).c_str(), r.error.c_str());
            continue;
        }
        e.profile = readProfile(e.out);
        e.ok = true;
        std::printf("%-9s %-16s %15llu Ir\n", e.label.c_str(), baseName(e.path).c_str(),
                    static_cast<unsigned long long>(e.profile.total));
        std::fflush(stdout);
    }
    if (!entries[0].ok || !entries[1].ok) {
        std::printf("no ratio: a program could not be profiled\n");
        return EXIT_FAILURE;
    }
    const Profile& p = entries[0].profile;
    const Profile& b = entries[1].profile;
    const double total = double(p.total);

    // Own code: instructions whose source file is the program's own.
    bool haveFiles = false;
    uint64_t own = 0;
    std::map<std::string, uint64_t> ownByFile;
    std::map<std::string, uint64_t> ownByFunction;
    uint64_t inExecutable = 0;
    std::string executable = normalPath(o.program);
    if (char* real = realpath(o.program.c_str(), nullptr)) {
        executable = real;
        std::free(real);
    }
    for (const auto& [key, cost] : p.self) {
        if (normalPath(key.object) == executable) {
            inExecutable += cost;
            if (key.file != "???" && !key.file.empty())
                haveFiles = true;
        }
        if (!o.sourceRoot.empty() && isOwnFile(key.file, o.sourceRoot)) {
            own += cost;
            ownByFile[shortFile(key.file, o.sourceRoot)] += cost;
            ownByFunction[key.function] += cost;
        }
    }

    std::printf("\nTop 15 of the program's profile (exclusive Ir):\n");
    std::vector<std::pair<uint64_t, Profile::Key>> sorted;
    for (const auto& [key, cost] : p.self)
        sorted.emplace_back(cost, key);
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (size_t i = 0; i < std::min<size_t>(15, sorted.size()); ++i) {
        const auto& [cost, key] = sorted[i];
        std::printf("  %13llu %5.2f%%  %-70s %s [%s]\n", static_cast<unsigned long long>(cost),
                    100.0 * double(cost) / total, shortFunction(key.function, 70).c_str(),
                    shortFile(key.file, o.sourceRoot).c_str(), baseName(key.object).c_str());
    }

    std::printf("\nInclusive Ir of landmark functions    %15s %15s\n", "program", "baseline");
    auto inclusiveOf = [](const Profile& profile, const std::string& stem) {
        uint64_t best = 0;
        for (const auto& [function, cost] : profile.inclusive)
            if (functionStem(function) == stem)
                best = std::max(best, cost);
        return best;
    };
    for (const auto& stem : o.landmarks) {
        const uint64_t pi = inclusiveOf(p, stem);
        const uint64_t bi = inclusiveOf(b, stem);
        if (pi == 0 && bi == 0)
            continue;
        std::printf("  %-36s %15llu %15llu\n", shortFunction(stem, 36).c_str(), static_cast<unsigned long long>(pi),
                    static_cast<unsigned long long>(bi));
    }

    if (haveFiles && !o.sourceRoot.empty()) {
        std::printf("\nOwn code by file (exclusive Ir):\n");
        std::vector<std::pair<uint64_t, std::string>> files;
        for (const auto& [f, cost] : ownByFile)
            files.emplace_back(cost, f);
        std::sort(files.rbegin(), files.rend());
        for (const auto& [cost, f] : files)
            std::printf("  %13llu %5.2f%%  %s\n", static_cast<unsigned long long>(cost), 100.0 * double(cost) / total,
                        f.c_str());
        std::printf("\nOwn functions by inclusive Ir (top 10; callees included):\n");
        std::vector<std::pair<uint64_t, std::string>> functions;
        for (const auto& [function, cost] : p.inclusive) {
            auto it = p.functionFile.find(function);
            if (it != p.functionFile.end() && isOwnFile(it->second, o.sourceRoot))
                functions.emplace_back(cost, function);
        }
        std::sort(functions.rbegin(), functions.rend());
        for (size_t i = 0; i < std::min<size_t>(10, functions.size()); ++i)
            std::printf("  %13llu %5.2f%%  %s\n", static_cast<unsigned long long>(functions[i].first),
                        100.0 * double(functions[i].first) / total, shortFunction(functions[i].second, 100).c_str());
    }

    std::printf("\nprogram / baseline instructions: %.3f   (aim <= 1.40)\n", total / double(b.total));
    if (entries.size() > 2 && entries[2].ok)
        std::printf("floor / baseline instructions:   %.3f\n", double(entries[2].profile.total) / double(b.total));
    if (haveFiles && !o.sourceRoot.empty())
        std::printf("own code (platform/, uKavrilent1.cpp, pKavrilent1.cpp): %.2f %% of the program's instructions"
                    "   (aim <= 5 %%)\n",
                    100.0 * double(own) / total);
    else
        std::printf("own code: no source file names (build with debug info, e.g. RelWithDebInfo, and pass"
                    " --source-root);\n  instructions in the executable itself (own code and what it inlines): %.2f %%\n",
                    100.0 * double(inExecutable) / total);
    if (keep)
        std::printf("profiles kept in %s (callgrind_annotate --inclusive=no FILE)\n", dir.c_str());
    else
        removeTree(dir);
    std::fflush(stdout);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything grows this process: the launcher is forked from it.
    Launcher launcher;
    launcher.start();

    const Options o = parse(argc, argv);
    signal(SIGPIPE, SIG_IGN);

    const std::string runtimeDir = makeTempDir("bench-runtime");
    chmod(runtimeDir.c_str(), 0700);

    Display d;
    d.startServer();
    // Private runtime directory, no session bus and no accessibility bridge:
    // nothing outside the run is reached or started.
    const std::vector<std::string> env = {"DISPLAY=" + d.name,
                                          "XDG_RUNTIME_DIR=" + runtimeDir,
                                          "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                                          "QT_QPA_PLATFORM=xcb",
                                          "QT_ACCESSIBILITY",
                                          "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                                          "AT_SPI_BUS_ADDRESS",
                                          "WAYLAND_DISPLAY",
                                          "SESSION_MANAGER",
                                          "STARTUP_SHOW_STATE"};
    d.startWindowManager(env);

    const int rc = o.callgrind ? callgrindMode(o, d, launcher, env) : timingMode(o, d, launcher, env);

    d.stop();
    close(launcher.requests);
    waitpid(launcher.pid, nullptr, 0);
    removeTree(runtimeDir);
    return rc;
}
