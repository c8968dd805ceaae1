// SPDX-License-Identifier: MIT
#include "common.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// Gives the benchmark its clock, its fatal exit, full-length transfers over pipes and temporary
// directories. Times are milliseconds of the monotonic clock, which is the same in all processes
// of the machine, so a time stamped by the launcher can be subtracted from one taken here. Both
// transfer functions share one loop and report failure by returning false, while die() ends the
// process.
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void die(const std::string& message)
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
        // Zero from read() is the end of the stream. It fails the transfer even if some bytes have
        // arrived, so a cut-off message is not taken for a whole one.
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

std::string baseName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

std::string makeTempDir(const char* stem)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/" + stem + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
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
        // No shell is involved, so spaces or special characters in the path need no quoting.
        execlp("rm", "rm", "-rf", dir.c_str(), static_cast<char*>(nullptr));
        // _exit does not flush the stdio buffers copied from the parent, whose text would
        // otherwise appear twice.
        _exit(127);
    }
    waitpid(pid, nullptr, 0);
}
