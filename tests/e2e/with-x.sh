#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs one end-to-end script on a private X server with a window manager and
# a private session bus:  with-x.sh SCRIPT PROGRAM [ARGS...]
# E2E_SCREEN (WIDTHxHEIGHT, default 1280x1024) sets the screen size, E2E_DEPTH
# (default 24) its colour depth.
# E2E_WM names the window manager: openbox (default), mutter, metacity,
# kwin_x11, xfwm4, icewm, fluxbox, or none; the script finds its process id
# in E2E_WM_PID. E2E_DISPLAYS=FIRST-LAST (e.g. 700-799) keeps the server to
# those display numbers; by default Xvfb takes the lowest free one.
set -u

script=$(realpath "$1")
program=$(realpath "$2")
shift 2
args=("$@")
here=$(cd "$(dirname "$0")" && pwd)
# track and same_process: numbers saved earlier are signalled only while
# they are still the same processes.
source "$here/../checks.sh"
screen=${E2E_SCREEN:-1280x1024}

tmp=$(mktemp -d)

# Every process this script started, and the processes they spawned.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        descendants "$child"
        echo "$child"
    done
}

cleanup() {
    local entry pid procs=()
    for entry in "${TRACKED[@]}"; do
        same_process "$entry" || continue
        for pid in $(descendants "${entry%%:*}") "${entry%%:*}"; do procs+=("$pid:$(start_time "$pid")"); done
    done
    end_processes 5 "${procs[@]}"
    for entry in "${TRACKED[@]}"; do wait "${entry%%:*}" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

die() { echo "with-x: $*" >&2; exit 2; }
# skip WHY: this release cannot run the script (CTest's SKIP_RETURN_CODE).
skip() { echo "SKIP: $*"; exit 77; }

mkdir -m 700 "$tmp/runtime" "$tmp/config" "$tmp/cache" "$tmp/data"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config"
export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data"
unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

# No key repeats: a key held while a busy manager acts on it (wm_key) must
# not come again.
xvfb_args=(-screen 0 "${screen}x${E2E_DEPTH:-24}" -nolisten tcp -noreset -ardelay 60000)
deadline=$((SECONDS + 20))
if [[ -z ${E2E_DISPLAYS:-} ]]; then
    # Xvfb picks a free display itself and writes its number to the pipe.
    Xvfb -displayfd 3 "${xvfb_args[@]}" 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
    export XVFB_PID=$!
    track "$XVFB_PID"
    until grep -q '^[0-9]\+$' "$tmp/display" 2>/dev/null; do
        kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb failed: $(cat "$tmp/xvfb.log")"
        ((SECONDS < deadline)) || die "Xvfb gave no display number"
        sleep 0.05
    done
else
    # E2E_DISPLAYS=FIRST-LAST: the first of those numbers that no server
    # holds. A server that takes one between the look and the start makes
    # Xvfb end at once; the next number is tried then.
    [[ $E2E_DISPLAYS =~ ^([0-9]+)-([0-9]+)$ ]] && ((BASH_REMATCH[1] <= BASH_REMATCH[2])) ||
        die "E2E_DISPLAYS is FIRST-LAST, not '$E2E_DISPLAYS'"
    for ((n = BASH_REMATCH[1], last = BASH_REMATCH[2]; n <= last; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" "${xvfb_args[@]}" >"$tmp/xvfb.log" 2>&1 &
        export XVFB_PID=$!
        track "$XVFB_PID"
        # Ours once it answers while still running: another that won the
        # number answers too, but ours has ended by then.
        until DISPLAY=":$n" xprop -root >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null; do
            kill -0 "$XVFB_PID" 2>/dev/null || continue 2
            ((SECONDS < deadline)) || die "Xvfb did not answer on :$n"
            sleep 0.05
        done
        echo "$n" >"$tmp/display"
        break
    done
    [[ -s $tmp/display ]] || die "no free display among $E2E_DISPLAYS: $(cat "$tmp/xvfb.log" 2>/dev/null)"
fi
export DISPLAY=":$(cat "$tmp/display")"
# The server answers before anything else connects.
deadline=$((SECONDS + 20))
until xprop -root >/dev/null 2>&1; do
    kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb failed: $(cat "$tmp/xvfb.log")"
    ((SECONDS < deadline)) || die "Xvfb did not answer on $DISPLAY"
    sleep 0.05
done
# A server that held the same number and is still exiting may take the
# new server's place; then everything after fails to connect. Start afresh.
sleep 0.2
# start_afresh WHY: everything stopped and started again, three times at most.
start_afresh() {
    local retry=${E2E_X_RETRY:-0}
    ((retry < 3)) || die "$1"
    cleanup
    trap - EXIT
    E2E_X_RETRY=$((retry + 1)) exec "$0" "$script" "$program" "${args[@]}"
}
xprop -root >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null ||
    start_afresh "the X server on $DISPLAY became unreachable, or was not ours"

# A session bus of its own, for the accessibility bus and Qt's services.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog) \
    || die "dbus-daemon failed"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
track "$(sed -n 2p <<<"$bus")"

# The window manager, in its default configuration, with a home of its own
# for whatever it writes there.
wm=${E2E_WM:-openbox}
wm_home=$tmp/wm-home
mkdir -m 700 "$wm_home"
case $wm in
    openbox) wm_cmd=(openbox --config-file "$wm_home/openbox-rc.xml") ;;
    mutter)
        # GNOME 49 removed mutter's X11 mode.
        mutter --help 2>&1 | grep -q -- '--x11' || skip "$(mutter --version 2>&1 | head -1) has no X11 mode"
        wm_cmd=(mutter --x11 --replace) ;;
    metacity) wm_cmd=(metacity --replace) ;;
    kwin_x11)
        # workaround: kwin6-kglobalacceld
        # KWin 6 leaves global shortcuts to kglobalacceld, which a Plasma
        # session starts from its autostart entry; KWin 5's was started by
        # D-Bus on demand.
        accel=$(sed -n 's/^Exec=//p' /etc/xdg/autostart/kglobalacceld.desktop 2>/dev/null | head -1)
        if [[ -n $accel ]]; then
            HOME="$wm_home" QT_QPA_PLATFORM=xcb $accel >"$tmp/kglobalacceld.log" 2>&1 &
            track $!
        fi
        wm_cmd=(env QT_QPA_PLATFORM=xcb kwin_x11 --replace) ;;
    xfwm4) wm_cmd=(xfwm4 --replace) ;;
    icewm) wm_cmd=(icewm) ;;
    fluxbox)
        # Its default style sets a wallpaper through tools Debian does not
        # pull in, and the failure opens a message window.
        mkdir -p "$wm_home/.fluxbox"
        echo 'background: none' >"$wm_home/.fluxbox/overlay"
        wm_cmd=(fluxbox) ;;
    none) wm_cmd=() ;;
    *) die "unknown E2E_WM '$wm'" ;;
esac
export E2E_WM=$wm
# A script may give the manager window rules: E2E_WM_PREPARE runs in the
# manager's home before it starts (openbox reads its copy of the rc file).
cp "$here/openbox-rc.xml" "$wm_home/openbox-rc.xml"
if [[ -n ${E2E_WM_PREPARE:-} ]]; then
    (cd "$wm_home" && HOME="$wm_home" bash -c "$E2E_WM_PREPARE") || die "E2E_WM_PREPARE failed for $wm"
fi
# E2E_WM_LATE=1 leaves the start to the script, after the program's:
# E2E_WM_COMMAND is the command, to run with HOME=$E2E_WM_HOME.
export E2E_WM_COMMAND="${wm_cmd[*]@Q}" E2E_WM_HOME="$wm_home"
[[ ${E2E_WM_LATE:-} == 1 ]] && wm_cmd=()
if ((${#wm_cmd[@]})); then
    HOME="$wm_home" "${wm_cmd[@]}" >"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    track "$wm_pid"
    export E2E_WM_PID=$wm_pid
    deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            # The same race as above, met by the window manager.
            xprop -root >/dev/null 2>&1 || start_afresh "$wm failed: $(cat "$tmp/wm.log")"
            die "$wm failed: $(cat "$tmp/wm.log")"
        fi
        ((SECONDS < deadline)) || die "$wm did not start managing windows"
        sleep 0.05
    done
fi

# A window manager announces itself before it takes windows, and a window
# mapped in between stays unmanaged; on a machine whose font cache is still
# cold that gap lasts seconds. A window of its own, managed and gone again,
# shows it is ready.
if ((${#wm_cmd[@]})); then
    deadline=$((SECONDS + 90))
    ready=
    while [[ -z $ready ]]; do
        ((SECONDS < deadline)) || die "$wm took no window"
        xmessage -name e2e-ready ready >/dev/null 2>&1 &
        probe=$!
        for _ in $(seq 40); do
            xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x' && { ready=1; break; }
            sleep 0.05
        done
        kill_own "$probe"
        wait "$probe" 2>/dev/null
    done
    deadline=$((SECONDS + 20))
    while xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '0x'; do
        ((SECONDS < deadline)) || die "$wm kept the ready window"
        sleep 0.05
    done
fi

export KAVRILENT="$program"
export E2E_NAME=$(basename "$script" .sh)
bash "$script" "$@" &
script_pid=$!
track "$script_pid"
wait "$script_pid"
status=$?
# A manager that died during the script explains whatever failed after.
if ((${#wm_cmd[@]})) && ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "with-x: $wm exited during the test; its log:" >&2
    tail -20 "$tmp/wm.log" >&2
fi
exit "$status"
