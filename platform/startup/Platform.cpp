// SPDX-License-Identifier: MIT
#include "startup/Platform.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vcl::platform {
namespace {

// Qt takes -platform out of argv while it starts, so it is kept here.
QString platformOption;

bool isSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

bool waylandSession()
{
    return isSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// The platforms Qt will try, in order: a -platform option, else
// QT_QPA_PLATFORM, else Qt's own default (Wayland first in a Wayland
// session, then X11).
QStringList platformsTried()
{
    if (!platformOption.isEmpty())
        return platformOption.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (isSet("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList names;
    if (waylandSession())
        names << QStringLiteral("wayland");
    names << QStringLiteral("xcb");
    return names;
}

// Looks where Qt looks: the plugin path of the environment first, then the
// library paths (installation, qt.conf, QT_PLUGIN_PATH, program folder).
bool pluginInstalled(const QString& name)
{
    QStringList dirs;
    if (isSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        dirs << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& path : QCoreApplication::libraryPaths())
        dirs << path + QStringLiteral("/platforms");
    // Plugin files are named after their key: libqxcb.so,
    // libqwayland-generic.so and libqwayland-egl.so for "wayland".
    const QStringList pattern{QStringLiteral("libq") + name + QStringLiteral("*.so")};
    for (const QString& dir : std::as_const(dirs))
        if (!QDir(dir).entryList(pattern, QDir::Files).isEmpty())
            return true;
    return false;
}

QString reason(const QString& platform)
{
    const QString name = platform.section(QLatin1Char(':'), 0, 0);
    const bool wayland = name.startsWith(QLatin1String("wayland"));
    if (!pluginInstalled(name))
        return wayland ? QStringLiteral("no platform plugin; install the package qt6-wayland")
                       : QStringLiteral("no platform plugin");
    if (name == QLatin1String("xcb"))
        return isSet("DISPLAY") ? QStringLiteral("no X server at DISPLAY=") + qEnvironmentVariable("DISPLAY")
                                : QStringLiteral("DISPLAY is not set");
    if (wayland)
        return isSet("WAYLAND_DISPLAY")
            ? QStringLiteral("no Wayland compositor at WAYLAND_DISPLAY=") + qEnvironmentVariable("WAYLAND_DISPLAY")
            : QStringLiteral("WAYLAND_DISPLAY is not set");
    return QStringLiteral("the platform did not start");
}

} // namespace

void choose(const char* appId, int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] && argv[i + 1] && std::strcmp(argv[i], "-platform") == 0)
            platformOption = QString::fromLocal8Bit(argv[i + 1]);
    // The desktop entry's id: Wayland's app id, which docks and task
    // switchers match against the entry.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(appId));
    if (isSet("QT_QPA_PLATFORM"))
        return;
    // Where X11 is there too, XWayland is the default: it is what this
    // window's hints were made for. A stale DISPLAY still leaves Wayland.
    if (isSet("DISPLAY") && waylandSession())
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

bool showQtMessages()
{
    return isSet("QT_DEBUG_PLUGINS") || isSet("QT_LOGGING_RULES");
}

void failStartup(const char* programName)
{
    QString tried;
    for (const QString& platform : platformsTried()) {
        if (!tried.isEmpty())
            tried += QStringLiteral(", ");
        tried += platform + QStringLiteral(" (") + reason(platform) + QLatin1Char(')');
    }
    std::fprintf(stderr, "%s: cannot open a display: tried %s\n", programName, tried.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace vcl::platform
