// SPDX-License-Identifier: MIT
#pragma once

// The program in use: how long a click takes to show its result, and what
// the program costs while nobody uses it.

#include "launcher.h"
#include "xserver.h"

#include <string>
#include <vector>

struct IdleCost
{
    double cpuMsPerMinute = 0;
    double wakeupsPerMinute = 0;
};

struct InteractionResult
{
    bool ok = false;
    std::string error;
    std::vector<double> latencyMs; // click released until the result field is drawn
    IdleCost asStarted, fieldFocused, unfocused;
};

InteractionResult measureInteraction(Display& d, Launcher& launcher, const std::vector<std::string>& env,
                                     const std::string& program, int clicks, double idleSeconds);
