// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "windowsystem/WindowSystem.h"

namespace vcl {

// Qt's offscreen platform, on which the in-process tests run, and any other
// platform without an implementation of its own: Qt's behaviour alone.
class OffscreenWindowSystem final : public WindowSystem
{
};

} // namespace vcl
