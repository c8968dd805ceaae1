// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <QAccessible>
#include <QObject>
#include <QString>

namespace vcl {

// Installs, once per process, where Qt looks up the accessible of a widget:
// for a Widget, the one that make gives (nullptr where Qt's own serves).
// Call before the first such widget can be asked for.
template <class Widget, QAccessibleInterface* (*make)(Widget*)>
void installAccessible()
{
    static const bool installed = (QAccessible::installFactory([](const QString&, QObject* object) {
                                       auto* widget = dynamic_cast<Widget*>(object);
                                       return widget ? make(widget) : nullptr;
                                   }),
                                   true);
    Q_UNUSED(installed);
}

} // namespace vcl
