// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// Which Wayland compositor runs, and its version: the one place every rule
// for a compositor asks. Each part is asked the first time a rule needs it
// and kept for the process (a Wayland client keeps its compositor).

namespace vcl::wayland {

enum class CompositorName { Unknown, Sway, Weston };

// sway by the socket it names to the programs it starts (no round trip);
// weston by its own globals (one round trip on a queue of our own, the
// first time). Unknown for any other (kwin, mutter).
CompositorName compositorName();

// The compositor's version as major * 100 + minor, where it tells one: sway
// over its IPC socket (GET_VERSION). 0 where not known.
int compositorVersion();

} // namespace vcl::wayland
