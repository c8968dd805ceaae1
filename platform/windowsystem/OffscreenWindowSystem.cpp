// SPDX-License-Identifier: MIT
#include "windowsystem/OffscreenWindowSystem.h"

namespace vcl {

WindowSystem::Kind OffscreenWindowSystem::kind() const
{
    return Kind::Offscreen;
}

} // namespace vcl
