#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs one script against a private headless Wayland compositor:
#   with-wayland.sh weston|sway|kwin|mutter native|xwayland SCRIPT PROGRAM
# (kwin and mutter natively only; each gets a private session bus).
# Each run has its own runtime directory and socket, so runs go in parallel.
# sway refuses to run as root: it runs, with the program, as an
# unprivileged user, and the program is copied where that user reaches it,
# under its own name (the title and X11's WM_CLASS come from it).
set -u

# X servers take the lowest free display number, and wlroots gives up past
# :32: a private /tmp and network namespace (for the abstract sockets) give
# each run its own numbers. The private /tmp hides whatever lies below /tmp,
# this tree perhaps, so what the run needs is copied out first.
if [[ -z ${WITH_WAYLAND_NS:-} ]]; then
    here=$(cd "$(dirname "$0")" && pwd)
    script=$(realpath "$3")
    program=$(realpath "$4")
    out=$PWD/wayland-output/$(basename "$script" .sh)-$1-$2
    rm -rf "$out" && mkdir -p "$out"
    work=$(mktemp -d -p /dev/shm with-wayland.XXXXXX) || exit 2
    chmod 755 "$work"
    mkdir -m 755 "$work/tests" "$work/bin" "$work/data"
    mkdir -m 777 "$work/out"
    cp "$here"/*.sh "$here"/*.py "$work/tests/"
    cp "$here"/../checks.sh "$work/"
    cp "$program" "$work/bin/"
    # A resizable plain window beside the program, for the tests' controls.
    [[ -x ${WAYLAND_CONTROL:-} ]] && cp "$WAYLAND_CONTROL" "$work/bin/"
    cp "$here"/../../data/*.desktop "$work/data/"
    WITH_WAYLAND_NS=1 WITH_WAYLAND_OUT=$work/out unshare --mount --net --fork \
        "$work/tests/with-wayland.sh" "$1" "$2" "$work/tests/${script##*/}" "$work/bin/${program##*/}" &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null' INT TERM
    wait "$child"
    status=$?
    ((status > 128)) && { wait "$child"; status=$?; }
    cp -r "$work/out/." "$out/" 2>/dev/null
    rm -rf "$work"
    exit "$status"
fi
mount -t tmpfs -o mode=1777 tmpfs /tmp || { echo "with-wayland: cannot mount a private /tmp" >&2; exit 2; }
mkdir -m 1777 /tmp/.X11-unix
# The working directory may lie below the /tmp just hidden.
cd / || exit 2

compositor=$1 mode=$2
script=$3
program=$4
here=$(cd "$(dirname "$0")" && pwd)
# track and same_process: numbers saved earlier are signalled only while
# they are still the same processes.
source "$here/../checks.sh"

die() { echo "with-wayland: $*" >&2; exit 2; }
[[ $compositor =~ ^(weston|sway|kwin|mutter)$ ]] || die "unknown compositor $compositor"
[[ $mode == native || $mode == xwayland ]] || die "unknown mode $mode"

tmp=$(mktemp -d)
chmod 755 "$tmp"
cleanup() {
    local entry
    end_processes 5 "${TRACKED[@]}"
    for entry in "${TRACKED[@]}"; do wait "${entry%%:*}" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

unset DISPLAY WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM XDG_SESSION_TYPE
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_DATA_HOME=$tmp/data
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR=$tmp/runtime
socket=kavrilent-$$
# Artefacts go back to the build tree, never to the sources.
out=$WITH_WAYLAND_OUT

AS_USER=()
if [[ $compositor == weston ]]; then
    args=(--backend=headless-backend.so --use-pixman --width=1280 --height=1024 --socket="$socket"
          --idle-time=0 --debug)
    [[ $mode == xwayland ]] && args+=(--xwayland)
    weston "${args[@]}" >"$tmp/compositor.log" 2>&1 &
    compositor_pid=$!
    track "$compositor_pid"
elif [[ $compositor == kwin || $compositor == mutter ]]; then
    [[ $mode == native ]] || die "$compositor runs natively only here"
    dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 \
        3>"$tmp/bus.address" 4>"$tmp/bus.pid" || die "dbus-daemon failed"
    track "$(cat "$tmp/bus.pid")"
    DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    if [[ $compositor == kwin ]]; then
        kwin=$(command -v kwin_wayland)
        # Debian gives kwin_wayland a file capability; where the run may not
        # have it (a container), exec fails: a copy without it runs. Its QPA
        # plugin wants the binary's own name.
        if ! "$kwin" --version >/dev/null 2>&1; then
            mkdir -p "$tmp/kwin" && cp "$kwin" "$tmp/kwin/kwin_wayland" && kwin=$tmp/kwin/kwin_wayland
        fi
        QT_QPA_PLATFORM= "$kwin" --virtual --width 1280 --height 1024 --socket "$socket" --no-lockscreen \
            >"$tmp/compositor.log" 2>&1 &
    else
        # workaround: mutter-key-repeat-off
        # No key repeat: a key whose release a busy mutter takes late would
        # come again, and a repeated F8 ends the keyboard resize it began.
        gsettings set org.gnome.desktop.peripherals.keyboard repeat false || die "gsettings failed"
        mutter --headless --wayland --no-x11 --virtual-monitor 1280x1024 --wayland-display "$socket" \
            >"$tmp/compositor.log" 2>&1 &
    fi
    compositor_pid=$!
    track "$compositor_pid"
else
    AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown -R 65534:65534 "$tmp/runtime" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    # No input devices: keys come through the virtual keyboard protocol.
    cat >"$tmp/sway.conf" <<CONF
output * mode --custom 1280x1024
xwayland enable
exec sh -c 'echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/display"'
CONF
    # sway names its socket itself; the runtime directory is this run's own.
    socket=
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${AS_USER[@]}" sway -c "$tmp/sway.conf" >"$tmp/compositor.log" 2>&1 &
    compositor_pid=$!
    track "$compositor_pid"
fi
deadline=$((SECONDS + 20))
until [[ -n $socket && -S $XDG_RUNTIME_DIR/$socket ]]; do
    [[ $compositor == sway ]] && socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -1)
    kill -0 "$compositor_pid" 2>/dev/null || die "$compositor failed: $(tail -5 "$tmp/compositor.log")"
    ((SECONDS < deadline)) || die "$compositor opened no socket"
    sleep 0.05
done
export WAYLAND_DISPLAY=$socket

if [[ $compositor == sway ]]; then
    until SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null) && [[ -S $SWAYSOCK ]]; do
        ((SECONDS < deadline)) || die "sway opened no IPC socket"
        sleep 0.05
    done
    export SWAYSOCK
fi
if [[ $mode == xwayland ]]; then
    until display=$(if [[ $compositor == weston ]]; then
                        sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/compositor.log"
                    else cat "$XDG_RUNTIME_DIR/display" 2>/dev/null; fi) && [[ -n $display ]]; do
        ((SECONDS < deadline)) || die "$compositor started no X server"
        sleep 0.05
    done
    export DISPLAY=$display
fi

export KAVRILENT=$program COMPOSITOR=$compositor MODE=$mode OUT=$out COMPOSITOR_LOG=$tmp/compositor.log
[[ -n ${WAYLAND_CONTROL:-} ]] && export CONTROL=$(dirname "$program")/${WAYLAND_CONTROL##*/}
export E2E_SOURCE=$(cd "$here/.." && pwd)
export AS_USER_CMD="${AS_USER[*]}"
bash "$script" &
script_pid=$!
track "$script_pid"
wait "$script_pid"
