// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// Losing the display (the X server or the Wayland compositor ended, a
// remote link dropped) ends the process at once: one line on stderr that
// names the display, exit code 1.
// Qt's own reaction is exit(), which runs static destructors while other
// threads and Qt's half-torn-down state are still about, or, while it sets
// up its connection, a crash on a missing reply. Nothing can be shown or
// saved without a display anyway.
namespace vcl {

// Call before the application object is created, with its arguments.
void endOnDisplayLoss(const char* programName, int argc, char** argv);
// Call once the application object exists, before the first window.
void watchDisplayConnection();

// A thread of its own asks the display's socket whether the server has
// gone, from before the application object is made to the end. Qt after
// 6.4 (seen with 6.8 and 6.11) spins without end in the Wayland plugin's
// round trips when the compositor goes while it comes up. Call after
// endOnDisplayLoss().
void watchDisplaySocket();
// Ends the process as above if the display is lost already. Call once the
// application object is up, and where the event loop has ended: Qt may end
// it, in place of exit(), when it finds the connection broken (Qt 6.11).
void endIfDisplayLost();

} // namespace vcl
