#!/bin/bash
# SPDX-License-Identifier: MIT
# Without a session bus address the program starts no bus of its own (no
# dbus-launch, no dbus-daemon that would outlive it), and still uses a bus
# that is there: the user bus in XDG_RUNTIME_DIR, or one that dbus-launch
# already started for this display.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d)
# The bus processes this script started: the daemons, and dbus-launch's
# babysitter, which lives on by itself until it sees its bus or the display
# go. None is a child of this shell, so their end is waited for by their pid.
daemons=()
end_daemons() {
    local p
    ((${#daemons[@]})) || return 0
    kill "${daemons[@]}" 2>/dev/null
    for p in "${daemons[@]}"; do
        wait_until 30 exited "$p" || echo "NOTE: bus process $p still running" >&2
    done
}
trap 'kill_started; end_daemons; rm -rf "$dir"' EXIT

# Bus processes that belong to this display, started by anyone.
display_buses() {
    local p
    for p in $(pgrep -x 'dbus-daemon|dbus-launch'); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "$p"
    done | sort
}
bus_call() { # ADDRESS METHOD [ARGS...]
    local address=$1 method=$2; shift 2
    dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        "org.freedesktop.DBus.$method" "$@" 2>/dev/null
}
# connected ADDRESS PID: the process has a connection on that bus.
connected() {
    local name
    for name in $(bus_call "$1" ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
        [[ "$(bus_call "$1" GetConnectionUnixProcessID "string:$name" | awk '/uint32/ {print $2}')" == "$2" ]] && return 0
    done
    return 1
}

# case: how the bus is found (none, user, autolaunched)
for case in none user autolaunched; do
    home="$dir/$case/home" runtime="$dir/$case/runtime"
    mkdir -p "$home" && mkdir -m 700 -p "$runtime"
    address=
    case $case in
    user)
        address="unix:path=$runtime/bus"
        daemons+=($(dbus-daemon --session --address="$address" --fork --print-pid=1 --nosyslog))
        ;;
    autolaunched)
        before=$(display_buses)
        eval "$(env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" dbus-launch --autolaunch "$(cat /etc/machine-id)" --sh-syntax)"
        address=$DBUS_SESSION_BUS_ADDRESS
        # The daemon and the babysitter: what is new on this display.
        daemons+=("$DBUS_SESSION_BUS_PID" $(comm -13 <(echo "$before") <(display_buses)))
        unset DBUS_SESSION_BUS_PID DBUS_SESSION_BUS_WINDOWID
        ;;
    esac
    before=$(display_buses)
    start_program -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$runtime"
    if ! wait_window "$PID"; then
        fail "$case: window maps" "a window" "none: $(cat "$LOG")"
        continue
    fi
    if [[ -n $address ]]; then
        if connected "$address" "$PID"; then pass "$case: the program uses the bus that is there"; else
            fail "$case: the program uses the bus that is there" "a connection of $PID on $address" "none"
        fi
    fi
    check "$case: no bus started while it runs" "" "$(comm -13 <(echo "$before") <(display_buses))"
    close_program "$PID"
    check "$case: exit code" 0 "$STATUS"
    check "$case: nothing on stderr" "" "$(cat "$LOG")"
    check "$case: no bus left behind" "" "$(comm -13 <(echo "$before") <(display_buses))"
done
summary
