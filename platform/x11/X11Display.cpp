// SPDX-License-Identifier: MIT
#include "x11/X11Display.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vcl::x11 {
namespace {

// Describes the X display in one static endpoint and ends the process when Xlib loses its
// connection. describeDisplay fills the endpoint, which display() and the error handler then read.
DisplayEndpoint endpoint{.words = "The X11 connection broke"};
void (*leaveOnIoError)(const DisplayEndpoint&) = nullptr;

int xlibIoError(::Display*)
{
    if (leaveOnIoError)
        leaveOnIoError(endpoint);
    // Reached when no leave function is set or it returns; _Exit runs no destructors or atexit
    // handlers.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

const DisplayEndpoint* describeDisplay(const char* programName, int argc, char** argv)
{
    const char* name = std::getenv("DISPLAY");
    // Stops one short of the end so that argv[i + 1] exists; the last option given wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0)
            name = argv[i + 1];
    if (!name || !*name)
        return nullptr;
    endpoint.describe(programName, "", name);
    const char* number = nullptr;
    if (name[0] == ':')
        number = name + 1;
    else if (std::strncmp(name, "unix:", 5) == 0)
        number = name + 5;
    if (!number || *number < '0' || *number > '9')
        return &endpoint;
    // Takes the display number without the screen: ":10.0" gives /tmp/.X11-unix/X10.
    const size_t digits = std::strspn(number, "0123456789");
    char path[64];
    std::snprintf(path, sizeof path, "/tmp/.X11-unix/X%.*s", int(digits), number);
    endpoint.addServerSocket(path, true);
    endpoint.addServerSocket(path, false);
    return &endpoint;
}

const DisplayEndpoint* display()
{
    return endpoint.lineLength ? &endpoint : nullptr;
}

void onXlibIoError(void (*leave)(const DisplayEndpoint&))
{
    leaveOnIoError = leave;
    XSetIOErrorHandler(xlibIoError);
}

} // namespace vcl::x11
