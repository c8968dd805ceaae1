// SPDX-License-Identifier: MIT
#include "windowsystem/DisplayEndpoint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vcl {

// Fills fixed buffers with the loss message and up to two socket addresses, against which a peer's
// address is later compared without allocating.
void DisplayEndpoint::describe(const char* programName, const char* kind, const char* name)
{
    const int n = std::snprintf(line, sizeof line, "%s: lost the connection to the %sdisplay %s\n", programName, kind, name);
    // snprintf returns the length the whole text needs, so a cut line counts 255, without its NUL.
    lineLength = n > 0 ? std::min(size_t(n), sizeof line - 1) : 0;
}

void DisplayEndpoint::addServerSocket(const char* path, bool abstract)
{
    if (socketCount == 2)
        return;
    const int i = socketCount++;
    // Leaves room for a leading and a final NUL.
    const size_t length = std::min(std::strlen(path), sizeof sockets[i].sun_path - 2);
    sockaddr_un& address = sockets[i];
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path, length);
    // Counts the leading NUL but no final one: "abc" gives 3 bytes of name, or 4 if abstract.
    socketLengths[i] = socklen_t(offsetof(sockaddr_un, sun_path) + length + (abstract ? 1 : 0));
}

bool DisplayEndpoint::isServerSocket(const sockaddr_un& peer, socklen_t length) const
{
    const size_t got = length - offsetof(sockaddr_un, sun_path);
    for (int i = 0; i < socketCount; ++i) {
        const size_t want = socketLengths[i] - offsetof(sockaddr_un, sun_path);
        // A file name may come back with its final NUL.
        const bool sameLength = got == want || (got == want + 1 && !peer.sun_path[want]);
        // memcmp, since an abstract name starts with NUL, where strcmp would stop.
        if (sameLength && std::memcmp(peer.sun_path, sockets[i].sun_path, want) == 0)
            return true;
    }
    return false;
}

} // namespace vcl
