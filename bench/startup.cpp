// SPDX-License-Identifier: MIT
// Start-up benchmark: runs the program, a minimal Qt window and a raw xcb
// client under a private Xvfb with openbox, and prints time to first drawing,
// close-to-exit time and peak memory; the program's input latency and idle
// cost; with --callgrind, instruction counts.
//
// Parts: launcher (starts children), xserver (Xvfb and openbox), run (one
// run to the first drawing), interaction (clicks and idle), figures
// (statistics), callgrind (profile reading).
#include "callgrind.h"
#include "common.h"
#include "figures.h"
#include "interaction.h"
#include "launcher.h"
#include "run.h"
#include "xserver.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Holds the command line, and with it decides which of two benchmarks runs. main() starts the
// launcher, parses into this type, brings up the display and hands all of them to timingMode() or
// callgrindMode(). Both take their runs from runOnce() and return the exit code of the process.
// The options are constant after parsing, so the modes can share them freely.
struct Options
{
    // Empty means left out: no `floor` skips the third program, no `sourceRoot` drops the tables
    // of own code, and no `workDir` puts the profiles into a temporary directory that is removed
    // at the end.
    std::string program, baseline, floor, sourceRoot, valgrind = "valgrind", workDir;
    int pairs = 30;
    int warmup = 3;
    int clicks = 21;
    double idleSeconds = 10;
    bool callgrind = false;
    bool verbose = false;
    // Function names without parameter lists, as functionStem() returns them; a name with
    // parentheses would match nothing.
    std::vector<std::string> landmarks;
};

void usage()
{
    std::puts("usage: bench_startup --program PATH --baseline PATH [--floor PATH] [--pairs N] [--warmup N]\n"
              "                     [--clicks N] [--idle-seconds S]\n"
              "                     [--verbose] [--callgrind [--source-root DIR] [--valgrind PATH]\n"
              "                     [--keep DIR] [--landmark FUNCTION]...]");
}

// Reads the arguments from left to right, so a repeated option takes its last value, except
// --landmark, which collects. Returns only with both required paths set; otherwise the process
// ends here.
Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves the loop's index past it, so a value is not read as an
        // option. It must be called once for each option that has a value.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                die(a + " needs a value");
            return argv[++i];
        };
        // Numbers out of range are raised to the smallest allowed, not refused: "--pairs 0" and
        // "--pairs x" both give 1, "--warmup -2" gives 0 and "--idle-seconds 0.5" gives 1.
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
        else if (a == "--clicks")
            o.clicks = std::max(0, std::atoi(value().c_str()));
        else if (a == "--idle-seconds")
            o.idleSeconds = std::max(1.0, std::atof(value().c_str()));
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
        // Exit code 2 sets an incomplete command line apart from a failed benchmark.
        std::exit(2);
    }
    // "/src/" becomes "/src", because isOwnFile() and shortFile() add the slash themselves. A lone
    // "/" is kept.
    while (o.sourceRoot.size() > 1 && o.sourceRoot.back() == '/')
        o.sourceRoot.pop_back();
    // The defaults apply only if no landmark was given; a single --landmark replaces the whole
    // list.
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

// Runs the warm-up, the interleaved pairs and the floor, prints the table and the ratios, and then
// measures latency and idle cost on the program alone. The aims in the output are for the reader:
// missing one does not change the exit code.
int timingMode(const Options& o, Display& d, Launcher& launcher, const std::vector<std::string>& env)
{
    // In milliseconds: 20 s for the first drawing, 300 ms of quiet, a close no later than 3 s
    // after the first drawing, and 10 s to exit.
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
    // The runs take a while. Flushing shows the heading at once, also when the output goes to a
    // file or pipe.
    std::fflush(stdout);

    for (int i = 0; i < o.warmup; ++i) {
        for (const Series* s : {&program, &baseline, &floor}) {
            if (s->path.empty())
                continue;
            // Warm-up figures are dropped, and a failure here is reported but does not count
            // against the program.
            const RunResult r = runOnce(d, launcher, env, {s->path}, timing);
            if (!r.ok)
                std::fprintf(stderr, "  warm-up %s: %s\n", s->label.c_str(), r.error.c_str());
        }
    }
    for (int i = 0; i < o.pairs; ++i) {
        // Alternating the two spreads a slow change in the machine's speed over both series
        // instead of burdening one.
        for (Series* s : {&program, &baseline}) {
            const RunResult r = runOnce(d, launcher, env, {s->path}, timing);
            // The largest value seen is kept for the note under the table.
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
    // Failed runs add no figures, so a series can be empty. Its median would be NAN, and so would
    // each ratio made from it.
    if (program.firstDraw.empty() || baseline.firstDraw.empty()) {
        std::printf("\nno ratios: a program never completed a run\n");
        return EXIT_FAILURE;
    }
    // Applies the same statistic to both series: medians of 110 ms and 100 ms give 1.100. It is a
    // ratio of medians, not a median of the ratios of pairs.
    auto ratio = [](const std::vector<double>& a, const std::vector<double>& b,
                    double (*f)(const std::vector<double>&)) { return f(a) / f(b); };
    // median() takes its vector by value and so does not fit the pointer type that ratio()
    // expects; this wrapper does. minimum() fits as it is.
    auto med = [](const std::vector<double>& v) { return median(v); };
    std::printf("\nratios program / baseline      median   min\n");
    std::printf("  first drawing               %6.3f %6.3f   (aim <= 1.10)\n",
                ratio(program.firstDraw, baseline.firstDraw, med),
                ratio(program.firstDraw, baseline.firstDraw, minimum));
    std::printf("  close to exit               %6.3f %6.3f\n", ratio(program.closeToExit, baseline.closeToExit, med),
                ratio(program.closeToExit, baseline.closeToExit, minimum));
    std::printf("  peak memory                 %6.3f %6.3f   (aim <= 1.08)\n",
                ratio(program.maxrss, baseline.maxrss, med), ratio(program.maxrss, baseline.maxrss, minimum));
    std::fflush(stdout);
    bool interactionFailed = false;
    // Zero clicks turns off the idle measurement too, since both come from the same session.
    if (o.clicks > 0) {
        const InteractionResult r = measureInteraction(d, launcher, env, o.program, o.clicks, o.idleSeconds);
        if (!r.ok) {
            std::printf("\ninput latency and idle cost: %s\n", r.error.c_str());
            interactionFailed = true;
        } else {
            std::printf(
                "\ninput latency, click on \"Berechnen\" (For) released until its result field is drawn, %zu clicks:\n"
                "  median %.2f ms   p90 %.2f ms   min %.2f ms\n",
                r.latencyMs.size(), median(r.latencyMs), percentile(r.latencyMs, 0.9), minimum(r.latencyMs));
            std::printf("\nidle cost per minute (%.0f s each; wake-ups: voluntary context switches of all threads)\n",
                        o.idleSeconds);
            std::printf("  %-24s %10s %10s\n", "", "CPU ms", "wake-ups");
            // In the order in which the three states were measured.
            const std::pair<const char*, IdleCost> rows[] = {{"focused as started", r.asStarted},
                                                             {"result field focused", r.fieldFocused},
                                                             {"unfocused", r.unfocused}};
            for (const auto& [label, cost] : rows)
                std::printf("  %-24s %10.1f %10.0f\n", label, cost.cpuMsPerMinute, cost.wakeupsPerMinute);
        }
        std::fflush(stdout);
    }
    // One failed run of the program or the baseline is enough for a failing exit code, even though
    // the ratios were printed. Failures of the floor are only shown in its row.
    return program.failures || baseline.failures || interactionFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}

// Profiles each program once under callgrind and compares instruction counts. Everything after the
// runs is worked out from the parsed profiles, and only the program's own profile is broken down
// by function and file.
int callgrindMode(const Options& o, Display& d, Launcher& launcher, const std::vector<std::string>& env)
{
    // Much longer limits than in timingMode(), because a program runs many times slower under
    // callgrind.
    const Timing timing{180000, 2000, 30000, 120000};
    const bool keep = !o.workDir.empty();
    const std::string dir = keep ? o.workDir : makeTempDir("bench-callgrind");
    // Creates the directory named by --keep. One that exists already, as the temporary one does,
    // is left as it is, so the result is not checked.
    mkdir(dir.c_str(), 0700);

    // One profiled program. The order in `entries` is fixed: 0 is the program, 1 the baseline and
    // 2, if there, the floor; the code below relies on these indexes.
    struct Entry
    {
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
        // Valgrind is the process that is launched and the program runs inside it, so window
        // detection and the close request work as in a plain run. The fixed output name lets the
        // profile be found without knowing the pid.
        const RunResult r = runOnce(
            d, launcher, env, {o.valgrind, "-q", "--tool=callgrind", "--callgrind-out-file=" + e.out, e.path}, timing);
        // The profile is read only after a clean exit, as callgrind writes it when the program
        // ends.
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
    // Both are needed for the comparison. A failed floor only loses its line at the end.
    if (!entries[0].ok || !entries[1].ok) {
        std::printf("no ratio: a program could not be profiled\n");
        return EXIT_FAILURE;
    }
    const Profile& p = entries[0].profile;
    const Profile& b = entries[1].profile;
    // A double, so that the percentages below are not cut to whole numbers.
    const double total = double(p.total);

    // Own code: instructions whose source file is the program's own.
    bool haveFiles = false;
    uint64_t own = 0;
    std::map<std::string, uint64_t> ownByFile;
    std::map<std::string, uint64_t> ownByFunction;
    uint64_t inExecutable = 0;
    std::string executable = normalPath(o.program);
    // Resolves symbolic links and relative paths, to compare with the object paths in the profile.
    // If that fails, the cleaned-up option value is used. realpath allocates the string, so it is
    // freed here.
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
        // Goes by the file the instructions came from, not by the function they ended up in.
        // Library code inlined into an own function is therefore not counted as own, while own
        // code inlined elsewhere is.
        if (!o.sourceRoot.empty() && isOwnFile(key.file, o.sourceRoot)) {
            own += cost;
            // Several functions share a file, so their costs add up under one short name.
            ownByFile[shortFile(key.file, o.sourceRoot)] += cost;
            ownByFunction[key.function] += cost;
        }
    }

    std::printf("\nTop 15 of the program's profile (exclusive Ir):\n");
    std::vector<std::pair<uint64_t, Profile::Key>> sorted;
    for (const auto& [key, cost] : p.self)
        sorted.emplace_back(cost, key);
    // Compares costs only; entries of equal cost come in no particular order.
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    // The bound covers profiles with fewer than 15 entries.
    for (size_t i = 0; i < std::min<size_t>(15, sorted.size()); ++i) {
        const auto& [cost, key] = sorted[i];
        std::printf("  %13llu %5.2f%%  %-70s %s [%s]\n", static_cast<unsigned long long>(cost),
                    100.0 * double(cost) / total, shortFunction(key.function, 70).c_str(),
                    shortFile(key.file, o.sourceRoot).c_str(), baseName(key.object).c_str());
    }

    std::printf("\nInclusive Ir of landmark functions    %15s %15s\n", "program", "baseline");
    // Takes the largest overload and not the sum, because overloads may call one another: with 500
    // for one that calls another of 480, the sum would count the 480 twice. Zero stands for a
    // function that does not occur.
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
        // A landmark found in neither profile gets no row; one found in a single profile shows 0
        // for the other.
        if (pi == 0 && bi == 0)
            continue;
        std::printf("  %-36s %15llu %15llu\n", shortFunction(stem, 36).c_str(), static_cast<unsigned long long>(pi),
                    static_cast<unsigned long long>(bi));
    }

    if (haveFiles && !o.sourceRoot.empty()) {
        std::printf("\nOwn code by file (exclusive Ir):\n");
        std::vector<std::pair<uint64_t, std::string>> files;
        // The cost goes first in the pair, so that sorting the pairs sorts by cost. The reversed
        // iterators then put the largest at the front.
        for (const auto& [f, cost] : ownByFile)
            files.emplace_back(cost, f);
        std::sort(files.rbegin(), files.rend());
        for (const auto& [cost, f] : files)
            std::printf("  %13llu %5.2f%%  %s\n", static_cast<unsigned long long>(cost), 100.0 * double(cost) / total,
                        f.c_str());
        std::printf("\nOwn functions by inclusive Ir (top 10; callees included):\n");
        std::vector<std::pair<uint64_t, std::string>> functions;
        for (const auto& [function, cost] : p.inclusive) {
            // Here the file where the function itself is defined decides, unlike in the table by
            // file. The inclusive cost covers callees, so these rows overlap and can add up to
            // more than 100 %.
            auto it = p.functionFile.find(function);
            if (it != p.functionFile.end() && isOwnFile(it->second, o.sourceRoot))
                functions.emplace_back(cost, function);
        }
        std::sort(functions.rbegin(), functions.rend());
        for (size_t i = 0; i < std::min<size_t>(10, functions.size()); ++i)
            std::printf("  %13llu %5.2f%%  %s\n", static_cast<unsigned long long>(functions[i].first),
                        100.0 * double(functions[i].first) / total, shortFunction(functions[i].second, 100).c_str());
    }

    // Below 1 the program executes fewer instructions than the baseline; 1.300 is 30 % more.
    std::printf("\nprogram / baseline instructions: %.3f   (aim <= 1.30)\n", total / double(b.total));
    if (entries.size() > 2 && entries[2].ok)
        std::printf("floor / baseline instructions:   %.3f\n", double(entries[2].profile.total) / double(b.total));
    // The precise share needs both file names in the profile and a source root. Otherwise the
    // whole executable stands in for it, which also includes library code inlined into it.
    if (haveFiles && !o.sourceRoot.empty())
        std::printf("own code (platform/, uKavrilent1.cpp, pKavrilent1.cpp): %.2f %% of the program's instructions"
                    "   (aim <= 1 %%)\n",
                    100.0 * double(own) / total);
    else
        std::printf(
            "own code: no source file names (build with debug info, e.g. RelWithDebInfo, and pass"
            " --source-root);\n  instructions in the executable itself (own code and what it inlines): %.2f %%\n",
            100.0 * double(inExecutable) / total);
    // Kept profiles can be examined further by hand; the temporary directory goes with all its
    // contents.
    if (keep)
        std::printf("profiles kept in %s (callgrind_annotate --inclusive=no FILE)\n", dir.c_str());
    else
        removeTree(dir);
    std::fflush(stdout);
    return EXIT_SUCCESS;
}

} // namespace

// Sets up the launcher, a private runtime directory, the X server and the window manager in that
// order, runs one mode and takes things down again. The modes return their result instead of
// exiting, so that the steps after them are reached.
int main(int argc, char** argv)
{
    // Before anything grows this process: the launcher is forked from it.
    Launcher launcher;
    launcher.start();

    // Parsing may end the process, for instance on --help. The launcher then sees its request pipe
    // close and ends as well.
    const Options o = parse(argc, argv);
    // A write to a launcher that has died then returns an error, which launch() reports, instead
    // of killing the benchmark silently. As the launcher is already forked, the programs it starts
    // do not inherit this setting.
    signal(SIGPIPE, SIG_IGN);

    const std::string runtimeDir = makeTempDir("bench-runtime");
    // A runtime directory has to be accessible to its owner alone.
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

    // Both modes pass `env` on to the launcher, which sets the entries with an equals sign and
    // removes the variables named without one, such as QT_ACCESSIBILITY.
    const int rc = o.callgrind ? callgrindMode(o, d, launcher, env) : timingMode(o, d, launcher, env);

    d.stop();
    // The launcher leaves its loop when this pipe closes. Waiting for it first would block
    // forever, as it would still be waiting for a request.
    close(launcher.requests);
    waitpid(launcher.pid, nullptr, 0);
    // Comes last, after d.stop() and after the launcher has ended.
    removeTree(runtimeDir);
    return rc;
}
