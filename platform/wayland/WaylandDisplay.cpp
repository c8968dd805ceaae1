// SPDX-License-Identifier: MIT
#include "wayland/WaylandDisplay.h"

#include <cstdio>
#include <cstdlib>

namespace vcl::wayland {
namespace {

// Both functions hand out the address of this one static object, so a later describeDisplay call
// changes what earlier callers see.
DisplayEndpoint endpoint{.words = "The Wayland connection broke"};

} // namespace

const DisplayEndpoint* describeDisplay(const char* programName)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // An empty WAYLAND_DISPLAY counts as unset.
    const char* name = display && *display ? display : "wayland-0";
    endpoint.describe(programName, "Wayland ", name);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    char path[sizeof endpoint.sockets[0].sun_path];
    // With wayland-1 and /run/user/1000 the path is /run/user/1000/wayland-1; a relative name
    // without a runtime directory returns early, adding no socket.
    if (name[0] == '/')
        std::snprintf(path, sizeof path, "%s", name);
    else if (runtime && *runtime)
        std::snprintf(path, sizeof path, "%s/%s", runtime, name);
    else
        return &endpoint;
    endpoint.addServerSocket(path, false);
    return &endpoint;
}

const DisplayEndpoint* display()
{
    // A zero lineLength means nothing has been described yet.
    return endpoint.lineLength ? &endpoint : nullptr;
}

} // namespace vcl::wayland
