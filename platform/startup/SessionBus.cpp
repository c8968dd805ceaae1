// SPDX-License-Identifier: MIT
#include "startup/SessionBus.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's bus of a systemd session; libdbus looks there itself before
// it autolaunches.
bool userBusExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat st;
    return ::stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

// A bus that dbus-launch already started for this local display leaves
// its address in a file named after the machine and the display number.
QByteArray autolaunchedBus()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.startsWith(':'))
        return {};
    QByteArray number = display.mid(1);
    number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
    const QByteArray id = vcl::machineId();
    if (number.isEmpty() || id.isEmpty())
        return {};
    QFile file(QDir::homePath() + QStringLiteral("/.dbus/session-bus/") + QString::fromLatin1(id + '-' + number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = "DBUS_SESSION_BUS_ADDRESS=";
    while (!file.atEnd()) {
        QByteArray line = file.readLine().trimmed();
        if (!line.startsWith(key))
            continue;
        line = line.mid(key.size());
        if (line.size() >= 2 && line.startsWith('\'') && line.endsWith('\''))
            line = line.mid(1, line.size() - 2);
        return line;
    }
    return {};
}

} // namespace

namespace vcl {

QByteArray machineId()
{
    // In libdbus's order, which names dbus-launch's files: its own copy
    // first, then the system's; a file that holds no id is passed over.
    // QSysInfo::machineUniqueId() stops at an empty first file.
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray id = file.readAll().trimmed();
        if (id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(uchar(c)); }))
            return id;
    }
    return {};
}

void avoidSessionBusAutolaunch()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || userBusExists())
        return;
    // Otherwise an address that libdbus refuses to parse: the bus is
    // plainly absent, nothing is started and nothing is asked.
    const QByteArray existing = autolaunchedBus();
    qputenv("DBUS_SESSION_BUS_ADDRESS", existing.isEmpty() ? QByteArray("disabled:") : existing);
}

} // namespace vcl
