// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// What the display-loss watch (startup/DisplayLoss.h) knows of one display
// the process may open, all written before the display may be lost: once it
// is gone nothing is left to ask, and a signal handler may not allocate.
// Each window system describes its own display (its name, the local
// server's sockets, how Qt words its loss).

#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>

namespace vcl {

struct DisplayEndpoint
{
    // The one line that ends the process.
    char line[256] = {};
    size_t lineLength = 0;
    // The local server's sockets; none for a remote display.
    sockaddr_un sockets[2] = {};
    socklen_t socketLengths[2] = {0, 0};
    int socketCount = 0;
    // How Qt's platform plugin words the loss, where there is no connection
    // of ours to ask.
    const char* words = "";

    // "PROGRAM: lost the connection to the KINDdisplay NAME".
    void describe(const char* programName, const char* kind, const char* name);
    // A socket of the local server; an abstract one is named by the path
    // after a leading NUL.
    void addServerSocket(const char* path, bool abstract);
    // Whether peer is one of the server's sockets.
    bool isServerSocket(const sockaddr_un& peer, socklen_t length) const;
};

} // namespace vcl
