// SPDX-License-Identifier: MIT
// Start-up over a link with a delay, as over ssh -X or to a terminal server:
// the program and the one-label window side by side, each client of a
// private Xvfb (local socket only) with openbox through a proxy on
// 127.0.0.1 (xproxy.h) that holds each direction back by a one-way delay.
// Prints the first drawing at each delay and the blocking round trips.
//
// --check counts the round trips alone, in lock-step, and fails where the
// program makes more than the baseline's and the allowance.
#include "common.h"
#include "figures.h"
#include "launcher.h"
#include "run.h"
#include "xproxy.h"
#include "xserver.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Options
{
    std::string program, baseline;
    std::vector<double> delays = {0, 5, 25};
    int runs = 9;
    int countRuns = 5;
    int allowance = 2;
    bool check = false;
    bool trace = false;
};

void usage()
{
    std::puts("usage: bench_remote --program PATH --baseline PATH [--delays MS,MS,...] [--runs N]\n"
              "                    [--count-runs N] [--check [--allowance N]] [--trace]");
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
        else if (a == "--delays") {
            o.delays.clear();
            const std::string list = value();
            for (size_t at = 0; at <= list.size();) {
                const size_t comma = std::min(list.find(',', at), list.size());
                o.delays.push_back(std::atof(list.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        } else if (a == "--runs")
            o.runs = std::max(1, std::atoi(value().c_str()));
        else if (a == "--count-runs")
            o.countRuns = std::max(1, std::atoi(value().c_str()));
        else if (a == "--allowance")
            o.allowance = std::atoi(value().c_str());
        else if (a == "--check")
            o.check = true;
        else if (a == "--trace")
            o.trace = true;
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
    return o;
}

struct Client
{
    std::string label, path;
    std::vector<double> firstDraw;
    std::vector<double> roundTrips;
    int failures = 0;
};

// One start through the proxy; the round trips counted until the close.
bool runThrough(Display& d, XProxy& proxy, Launcher& launcher, const std::vector<std::string>& env, Client& client,
                const Timing& timing)
{
    int counted = -1;
    const RunHooks hooks{[&](pid_t pid) { proxy.watch(pid); }, [&] { counted = proxy.roundTrips(); }};
    const RunResult r = runOnce(d, launcher, env, {client.path}, timing, hooks);
    proxy.watch(0);
    if (!r.ok) {
        ++client.failures;
        std::fprintf(stderr, "  %s: run failed: %s\n", client.label.c_str(), r.error.c_str());
        return false;
    }
    client.firstDraw.push_back(r.firstDrawMs);
    client.roundTrips.push_back(counted);
    return true;
}

std::string joined(const std::vector<double>& v)
{
    std::string s;
    for (const double x : v)
        s += (s.empty() ? "" : " ") + std::to_string(int(x));
    return s;
}

// Lock-step counts of a few runs each. A wait that belongs to the start-up
// is in every run; where the manager's events come between the client's
// requests and their answers decides whether Qt asks one more or less
// (the baseline counts 70 or 71 on Qt 6.4), and a run on a busy machine may
// count one more: the program's least against the baseline's most.
bool countLockStep(const Options& o, Display& d, XProxy& proxy, Launcher& launcher, const std::vector<std::string>& env,
                   int& baseline, int& program)
{
    const Timing timing{60000, 300, 3000, 10000};
    proxy.setDelayMs(0);
    proxy.setLockStep(true);
    Client b{"baseline", o.baseline, {}, {}, 0};
    Client p{"program", o.program, {}, {}, 0};
    for (int i = 0; i < o.countRuns; ++i)
        for (Client* c : {&b, &p})
            runThrough(d, proxy, launcher, env, *c, timing);
    proxy.setLockStep(false);
    if (b.roundTrips.empty() || p.roundTrips.empty())
        return false;
    baseline = int(*std::max_element(b.roundTrips.begin(), b.roundTrips.end()));
    program = int(minimum(p.roundTrips));
    std::printf("blocking round trips until the window has settled, counted in lock-step (%d runs each):\n"
                "  baseline %d (most of %s)   program %d (least of %s)   program - baseline %+d   (aim <= +%d)\n",
                o.countRuns, baseline, joined(b.roundTrips).c_str(), program, joined(p.roundTrips).c_str(),
                program - baseline, o.allowance);
    std::fflush(stdout);
    return true;
}

int timing(const Options& o, Display& d, XProxy& proxy, Launcher& launcher, const std::vector<std::string>& env)
{
    std::printf("Start-up over a delayed link: Xvfb %s (local socket only) with openbox; the clients on %s\n"
                "through a proxy without MIT-SHM; %d runs of each per delay, alternating, after one to warm up\n\n",
                d.name.c_str(), proxy.display().c_str(), o.runs);
    std::printf("%-9s %-28s %-9s %-20s\n", "one-way", "first drawing, median ms", "", "round trips seen");
    std::printf("%-9s %13s %13s  %8s   %8s %8s\n", "delay", "baseline", "program", "ratio", "baseline", "program");
    std::fflush(stdout);
    bool failed = false;
    for (const double delay : o.delays) {
        const Timing timing{20000 + delay * 800, 300 + delay * 4, 3000 + delay * 40, 10000 + delay * 40};
        proxy.setDelayMs(delay);
        Client b{"baseline", o.baseline, {}, {}, 0};
        Client p{"program", o.program, {}, {}, 0};
        Client warm[2] = {b, p};
        for (Client& c : warm)
            runThrough(d, proxy, launcher, env, c, timing);
        for (int i = 0; i < o.runs; ++i) {
            // Each goes first in turn.
            Client* order[2] = {&b, &p};
            if (i % 2)
                std::swap(order[0], order[1]);
            for (Client* c : order)
                runThrough(d, proxy, launcher, env, *c, timing);
        }
        if (b.firstDraw.empty() || p.firstDraw.empty()) {
            std::printf("%6.0f ms  no figures: a client never drew\n", delay);
            failed = true;
            continue;
        }
        const double bm = median(b.firstDraw);
        const double pm = median(p.firstDraw);
        std::printf("%6.0f ms %13.1f %13.1f  %8.3f   %8.0f %8.0f%s\n", delay, bm, pm, pm / bm, median(b.roundTrips),
                    median(p.roundTrips), delay == 0 ? "   (at 0 ms most waits end before the client sleeps)" : "");
        std::fflush(stdout);
        failed = failed || b.failures || p.failures;
    }
    std::printf("(aim at 25 ms: ratio <= 1.02)\n\n");
    int baseline = 0, program = 0;
    if (!countLockStep(o, d, proxy, launcher, env, baseline, program))
        failed = true;
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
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
    XProxy proxy;
    proxy.start(d.name);
    proxy.setTrace(o.trace);
    const std::vector<std::string> common = {"XDG_RUNTIME_DIR=" + runtimeDir,
                                             "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent",
                                             "QT_QPA_PLATFORM=xcb",
                                             "QT_ACCESSIBILITY",
                                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                                             "AT_SPI_BUS_ADDRESS",
                                             "WAYLAND_DISPLAY",
                                             "SESSION_MANAGER",
                                             "STARTUP_SHOW_STATE",
                                             "XAUTHORITY=/nonexistent"};
    std::vector<std::string> local = common;
    local.push_back("DISPLAY=" + d.name);
    d.startWindowManager(local);
    std::vector<std::string> remote = common;
    remote.push_back("DISPLAY=" + proxy.display());

    int rc = EXIT_SUCCESS;
    if (o.check) {
        int baseline = 0, program = 0;
        if (!countLockStep(o, d, proxy, launcher, remote, baseline, program)) {
            std::printf("no count: a client never drew through the proxy\n");
            rc = EXIT_FAILURE;
        } else if (program > baseline + o.allowance) {
            std::printf("FAIL: the program waits for %d more replies at start-up than the one-label window\n",
                        program - baseline);
            rc = EXIT_FAILURE;
        }
    } else {
        rc = timing(o, d, proxy, launcher, remote);
    }

    proxy.stop();
    d.stop();
    close(launcher.requests);
    waitpid(launcher.pid, nullptr, 0);
    removeTree(runtimeDir);
    return rc;
}
