#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command (the test suite) with every process it starts kept in one
# group, and fails when any of them is still running after the command
# ended:  no-leftovers.sh COMMAND [ARGS...]
# The group is a cgroup of its own where one can be made (root, cgroup2):
# daemons that start a session of their own (dbus-daemon --fork) stay in it.
# Elsewhere it is a session of its own, which such daemons leave.
set -u

own_cgroup() {
    # The cgroup2 mount point (the field after " - " is the type) and this
    # process's cgroup below it.
    local mount path
    mount=$(awk '{for (i = 7; i < NF; i++) if ($i == "-") { if ($(i + 1) == "cgroup2") print $5; break }}' \
        /proc/self/mountinfo | head -1)
    path=$(sed -n 's/^0:://p' /proc/self/cgroup)
    [[ -n $mount && -n $path && -w "$mount$path" ]] || return 1
    home="$mount${path%/}"
    group="$home/kavrilent-suite-$$"
    mkdir "$group" 2>/dev/null && echo $$ >"$group/cgroup.procs" 2>/dev/null && return 0
    rmdir "$group" 2>/dev/null
    return 1
}

members() {
    if [[ -n $group ]]; then
        cat "$group/cgroup.procs" 2>/dev/null
    else
        ps -e -o pid=,sid= | awk -v sid="$session" '$2 == sid {print $1}'
    fi
}

group=
if own_cgroup; then
    kind="cgroup ${group#/sys/fs/cgroup}"
    "$@" &
    child=$!
else
    setsid "$@" &
    child=$!
    session=$child
    kind="session $session (processes that start a session of their own are not seen)"
fi
trap 'kill -INT "$child" 2>/dev/null' INT
trap 'kill -TERM "$child" 2>/dev/null' TERM
wait "$child"
status=$?
# Interrupted: wait for the command itself to end.
while kill -0 "$child" 2>/dev/null; do wait "$child"; status=$?; done
# This script leaves the group, so that only what the command left is in it.
[[ -n $group ]] && echo $$ >"$home/cgroup.procs"

# Processes that are being ended as the last test ends get a moment.
for _ in $(seq 20); do
    [[ -z "$(members)" ]] && break
    sleep 0.1
done
left=$(members)
if [[ -n $left ]]; then
    echo "FAIL: processes the suite started are still running ($kind):" >&2
    for pid in $left; do
        echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
    done
    kill -KILL $left 2>/dev/null
    status=1
else
    echo "No process the suite started is left ($kind)."
fi
if [[ -n $group ]]; then
    for _ in $(seq 20); do rmdir "$group" 2>/dev/null && break; sleep 0.1; done
fi
exit "$status"
