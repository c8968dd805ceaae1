// SPDX-License-Identifier: MIT
#include "startup/StartupChecks.h"

#include "startup/ChosenWindowSystem.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace vcl {

namespace {

constexpr int kLeastDepth = 15;

} // namespace

std::string colourDepthProblem()
{
    // From the connection's setup data: no round trip to the server.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() >= kLeastDepth)
        return {};
    const QString name = windowSystem().displayName(screen);
    return "the display " + name.toStdString() + " has a colour depth of " + std::to_string(screen->depth())
        + " bits; the program needs at least " + std::to_string(kLeastDepth) + " (thousands of colours)";
}

std::string fontProblem(const QFont& font)
{
    // Qt falls back to any face that has the letter, and without any it
    // draws boxes. The face found here is the one the first text uses.
    if (QFontMetrics(font).inFont(QLatin1Char('A')))
        return {};
    return "no font with Latin letters is installed or configured (fontconfig lists none); "
           "every text would be an empty box";
}

} // namespace vcl
