// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// Start-up and exit of the program's own process. Internal to the layer.

#include <thread>

namespace vcl {

// Sets the C library's locale from the environment, with a UTF-8 character
// type, as Qt will. Call on the main thread before any other thread runs.
void chooseLocale();

// Drops the Qt warnings that every start, or a compositor's fault, would
// show without a fault of the program's; the rest go on to the handler that
// was installed before. Call before the handlers that must see every message
// (the display's loss).
void quietQtWarnings();

// Loads the font configuration (the system's and the user's, as Qt would)
// on a second thread while the main thread connects to the window system.
// The thread reads the configuration's numbers in a "C" locale of its own:
// the main thread's setlocale() (Qt calls it as the application object
// comes up) changes nothing it reads.
class FontConfigLoader
{
public:
    void start();
    // Waits until it is loaded; before the first font is looked up.
    void finish();
    ~FontConfigLoader() { finish(); }

private:
    std::thread m_thread;
};

// Whether the process may end without tearing Qt down: not while it owns
// the clipboard or the selection, whose text Qt hands to a clipboard manager
// as it shuts down, nor while a screen reader listens.
bool mayExitAtOnce();

// Ends the process with its output flushed and nothing else done.
[[noreturn]] void exitAtOnce(int code);

} // namespace vcl
