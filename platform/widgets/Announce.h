// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

class QString;

namespace vcl {

// Tells a screen reader of a change that happened away from the focus, such
// as a result shown in a field the user is not in. Does nothing while no
// screen reader listens.
void announce(const QString& message);

// The same, told at once rather than with the other changes of this turn of
// the event loop: before the focus that a window becoming active goes on to
// give its control.
void announceNow(const QString& message);

} // namespace vcl
