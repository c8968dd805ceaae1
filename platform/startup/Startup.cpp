// SPDX-License-Identifier: MIT
#include "startup/Startup.h"

#include "startup/ChosenWindowSystem.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace vcl {

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
bool isUtf8(const char* codeset)
{
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// Qt's setlocale(LC_ALL, "") reads the environment again: it must find
// the character type chosen here, and every other category as before.
void keepInEnvironment(const std::string& ctype)
{
    const char* all = std::getenv("LC_ALL");
    if (all && *all) {
        // LC_ALL stood for every category: LANG does that now, under
        // LC_CTYPE.
        const std::string everything = all;
        for (const char* name : {"LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",
                                 "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            unsetenv(name);
        unsetenv("LC_ALL");
        setenv("LANG", everything.c_str(), 1);
    }
    setenv("LC_CTYPE", ctype.c_str(), 1);
}
#endif

QtMessageHandler nextHandler = nullptr;

#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)

// workaround: qt69-atspi-bus-address
// Qt after 6.8 warns of every AT-SPI call it has no answer for, and every
// AT-SPI client (a screen reader, libatspi itself) asks the application for
// its bus address, which Qt lists but does not implement: a warning as soon
// as anyone reads the window. That call alone is dropped.
bool unansweredBusAddressCall(const QMessageLogContext& context, const QString& message)
{
    return context.category && std::strcmp(context.category, "qt.accessibility.atspi") == 0
        && message.startsWith(QLatin1String("AtSpiAdaptor::applicationInterface does not implement"))
        && message.contains(QLatin1String("\"GetApplicationBusAddress\""));
}

#endif

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    if (type == QtWarningMsg && unansweredBusAddressCall(context, message))
        return;
#endif
    if (type == QtWarningMsg)
        if (const WindowSystem* windowSystem = chosenWindowSystem();
            windowSystem && windowSystem->dropsWarning(context.category, message))
            return;
    if (nextHandler)
        nextHandler(type, context, message);
}

} // namespace

void quietQtWarnings()
{
    nextHandler = qInstallMessageHandler(quietHandler);
}

void chooseLocale()
{
    std::setlocale(LC_ALL, "");
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // workaround: qt65-utf8-ctype
    // Qt 6.5 and later switch a character type that is not UTF-8 (the "C"
    // locale of a system where no LANG is set) to its UTF-8 form, with a
    // four-line warning at every start. Made here first, the same choice
    // leaves Qt nothing to say.
    if (isUtf8(nl_langinfo(CODESET)))
        return;
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@"));
    for (const std::string& candidate : {name + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")})
        if (std::setlocale(LC_CTYPE, candidate.c_str())) {
            keepInEnvironment(candidate);
            return;
        }
        // No UTF-8 locale installed at all: Qt's warning says so.
#endif
}

void FontConfigLoader::start()
{
    // fontconfig installs the configuration it loads as the current one, and
    // Qt takes that; should Qt get there first, one of the two is dropped.
    m_thread = std::thread([] {
        // The static "C" locale: newlocale() reads no global state for it.
        const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (c)
            uselocale(c);
        FcInit();
        if (c) {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(c);
        }
    });
}

void FontConfigLoader::finish()
{
    if (m_thread.joinable())
        m_thread.join();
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
