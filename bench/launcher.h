// SPDX-License-Identifier: MIT
#pragma once

// Children are started by a small launcher forked before anything else:
// a child's ru_maxrss includes the peak of the process it was forked from,
// so that process is kept as small as possible.

#include <sys/types.h>

#include <string>
#include <vector>

enum class MsgKind : int { Started = 1, Exited = 2 };

struct Msg
{
    MsgKind kind;
    pid_t pid;
    int status;
    long maxrssKb; // Exited: the child's; Started: the launcher's own
    double timeMs; // Started: just before fork; Exited: when wait4 returned
};

struct Launcher
{
    int requests = -1;
    int replies = -1;
    pid_t pid = -1;

    void start();
    Msg launch(const std::vector<std::string>& env, const std::vector<std::string>& argv);
};
