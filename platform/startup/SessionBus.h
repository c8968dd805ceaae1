// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <QByteArray>

// The accessibility bridge asks the session bus whether a screen reader
// runs. Without a bus address libdbus would autolaunch a bus (dbus-launch
// and a dbus-daemon) that outlives the program; a bus that is there is
// still found.
namespace vcl {

// Call before the application object is created.
void avoidSessionBusAutolaunch();

// The machine's D-Bus id, as dbus-launch names its address files; empty if
// none is found.
QByteArray machineId();

} // namespace vcl
