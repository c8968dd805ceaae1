#include "Startup.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <unistd.h>

namespace vcl {

void FontConfigLoader::start()
{
    // fontconfig installs the configuration it loads as the current one, and
    // Qt takes that; should Qt get there first, one of the two is dropped.
    FThread = std::thread([] { FcInit(); });
}

void FontConfigLoader::finish()
{
    if (FThread.joinable())
        FThread.join();
}

bool mayExitAtOnce()
{
    // A screen reader may not have all the window's last events yet: they
    // leave on the accessibility bus's own thread.
    if (QAccessible::isActive())
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return !clipboard->ownsClipboard() && !clipboard->ownsSelection();
}

void exitAtOnce(int code)
{
    std::fflush(nullptr);
    _exit(code);
}

} // namespace vcl
