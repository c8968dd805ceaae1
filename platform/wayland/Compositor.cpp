// SPDX-License-Identifier: MIT
#include "wayland/Compositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vcl::wayland {
namespace {

// The names of the compositor's globals, from a registry of our own on
// Qt's connection (on a queue of its own, so that Qt's events stay Qt's).
QList<QByteArray> globals()
{
    QList<QByteArray> names;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display)
        return names;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            static_cast<QList<QByteArray>*>(data)->append(QByteArray(interface));
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &names);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return names;
}

// sway names its IPC socket to the programs it starts: it runs, and says
// so without a round trip.
QByteArray swaySocket()
{
    return qgetenv("SWAYSOCK");
}

// sway's GET_VERSION over its IPC socket; 0 where sway does not answer.
int swayVersion()
{
    const QByteArray path = swaySocket();
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return 0;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    QByteArray reply;
    const char request[14] = {'i', '3', '-', 'i', 'p', 'c', 0, 0, 0, 0, 7, 0, 0, 0};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::write(fd, request, sizeof request) == ssize_t(sizeof request)) {
        pollfd wait{fd, POLLIN, 0};
        char buffer[1024];
        while (poll(&wait, 1, 500) > 0) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            reply.append(buffer, got);
            if (reply.size() >= 14 && QJsonDocument::fromJson(reply.mid(14)).isObject())
                break;
        }
    }
    ::close(fd);
    const QJsonObject answer = QJsonDocument::fromJson(reply.mid(14)).object();
    return answer.value(QLatin1String("major")).toInt() * 100 + answer.value(QLatin1String("minor")).toInt();
}

} // namespace

CompositorName compositorName()
{
    static const CompositorName name = [] {
        if (!swaySocket().isEmpty())
            return CompositorName::Sway;
        const QList<QByteArray> names = globals();
        if (std::any_of(names.begin(), names.end(), [](const QByteArray& n) { return n.startsWith("weston_"); }))
            return CompositorName::Weston;
        return CompositorName::Unknown;
    }();
    return name;
}

int compositorVersion()
{
    // Only sway tells one; asking the globals is not needed to know it runs.
    static const int version = swaySocket().isEmpty() ? 0 : swayVersion();
    return version;
}

} // namespace vcl::wayland
