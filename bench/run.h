// SPDX-License-Identifier: MIT
#pragma once

// One run of a program: from exec to its first drawing, then closed.

#include "launcher.h"
#include "xserver.h"

#include <functional>
#include <string>
#include <vector>

struct Timing
{
    double windowTimeoutMs; // exec until first drawing
    double settleMs; // no drawing for this long: the window is up
    double settleLimitMs; // close at the latest this long after first drawing
    double exitTimeoutMs; // close request until exit
};

struct RunResult
{
    bool ok = false;
    std::string error;
    double firstDrawMs = 0;
    double closeToExitMs = 0;
    double maxrssMiB = 0;
    double launcherMiB = 0;
};

// started is told the child's pid as it starts, closing the moment the
// close request goes out.
struct RunHooks
{
    std::function<void(pid_t)> started;
    std::function<void()> closing;
};

RunResult runOnce(Display& d, Launcher& launcher, const std::vector<std::string>& env,
                  const std::vector<std::string>& argv, const Timing& timing, const RunHooks& hooks = {});
