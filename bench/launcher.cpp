// SPDX-License-Identifier: MIT
#include "launcher.h"

#include "common.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Request: NUL-separated strings; "NAME=value" sets, "NAME" unsets, an empty
// string ends the environment, the rest is argv.
[[noreturn]] void launcherLoop(int requests, int replies)
{
    // The kernel ends the launcher if the benchmark dies, so it is not left behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (;;) {
        uint32_t length = 0;
        // End of file here is the normal way to stop: the benchmark has closed its end.
        if (!readAll(requests, &length, sizeof length))
            _exit(0);
        // One byte more than the payload, so the last string is terminated in any case.
        std::vector<char> buffer(length + 1, '\0');
        if (!readAll(requests, buffer.data(), length))
            _exit(0);
        std::vector<char*> env;
        std::vector<char*> argv;
        bool inEnv = true;
        // The bytes "A=1", "B", an empty string and "prog", each ended by NUL, give the
        // environment {A=1, B} and argv {prog}. Later empty strings are kept as empty arguments.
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
        // Stamped before the fork, so start-up time includes fork and exec.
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
            // Reached only if exec failed. Started is sent regardless, so the caller learns of
            // this through the exit status 127.
            _exit(127);
        }
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        started.pid = pid;
        started.maxrssKb = self.ru_maxrss;
        writeAll(replies, &started, sizeof started);
        // Without a child no Exited message follows; launch() stops on the negative pid.
        if (pid < 0)
            continue;
        int status = 0;
        rusage usage{};
        // Blocks until this child has ended, so there is one program at a time and messages come
        // in pairs.
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
        Msg exited{MsgKind::Exited, pid, status, usage.ru_maxrss, nowMs()};
        writeAll(replies, &exited, sizeof exited);
    }
}

} // namespace

// Opens one pipe for each direction. Close-on-exec keeps them out of the programs started later; a
// copy held there would hide the end of file by which each side notices that the other is gone.
void Launcher::start()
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
    // The launcher's ends are closed here for the same reason.
    close(toLauncher[0]);
    close(fromLauncher[1]);
    requests = toLauncher[1];
    replies = fromLauncher[0];
}

// Sends the length and then the strings, and returns once the child is forked. The caller must
// read the Exited message from `replies` before launching again. `argv` must not be empty.
Msg Launcher::launch(const std::vector<std::string>& env, const std::vector<std::string>& argv)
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
