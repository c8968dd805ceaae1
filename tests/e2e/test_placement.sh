#!/bin/bash
# SPDX-License-Identifier: MIT
# Where the window opens: its frame centred on the work area (the screen less
# its panels) wherever it fits, and never above or left of that area, so that
# its title bar stays reachable where it does not fit. Each case runs on a
# server of its own size, under the window manager that E2E_WM names.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
wm=${E2E_WM:-openbox}

# settled_geometry WID: "X Y W H" of the frame and then of the client, of
# one look, once the window manager has left the window alone for half a
# second. (A busy mutter sets the maximised state well before it moves the
# window; a client read apart from its frame could lie above the frame.)
settled_geometry() {
    local now was='' same=0
    for _ in $(seq 60); do
        now=$(frame_and_client "$1")
        if [[ -n $now && $now == "$was" ]]; then ((++same < 5)) || break; else same=0; fi
        was=$now
        sleep 0.1
    done
    echo "$now"
}

# axis_ok FRAME_POS FRAME_LEN AREA_POS AREA_LEN: centred (±1) where the frame
# fits, at the area's edge where it does not.
axis_ok() {
    local pos=$1 len=$2 apos=$3 alen=$4
    if ((len <= alen)); then
        local off=$((2 * pos + len - 2 * apos - alen))
        ((off >= -2 && off <= 2))
    else
        ((pos == apos))
    fi
}

# in_place WID: the window is framed and its frame where the checks below
# expect it, on both axes of the work area in ax ay aw ah. (Not yet framed,
# a client put where a frameless window goes would pass for one in place.)
in_place() {
    local fx fy fw fh
    [[ -n "$(frame_extents "$1")" ]] || return 1
    read -r fx fy fw fh < <(frame_geom "$1")
    [[ -n ${fh:-} ]] && axis_ok "$fx" "$fw" "$ax" "$aw" && axis_ok "$fy" "$fh" "$ay" "$ah"
}

# check_axis WHAT FRAME_POS FRAME_LEN AREA_POS AREA_LEN
check_axis() {
    local what=$1 pos=$2 len=$3 apos=$4 alen=$5
    if ((len <= alen)); then
        if axis_ok "$pos" "$len" "$apos" "$alen"; then pass "$what centred"; else
            fail "$what centred" "frame at $(((2 * apos + alen - len) / 2)) (±1)" "$pos"; fi
    elif axis_ok "$pos" "$len" "$apos" "$alen"; then
        pass "$what at the area's edge, as it does not fit"
    else
        fail "$what at the area's edge, as it does not fit" "$apos" "$pos"
    fi
}

# One case, on a nested server: PANEL (top or none), then the program's
# environment.
if [[ -n ${E2E_PLACE_CASE:-} ]]; then
    panel=$1; shift
    if [[ $panel == top ]]; then
        tint2 -c "$here/tint2rc" >"$E2E_OUT/tint2-$E2E_PLACE_CASE.log" 2>&1 &
        E2E_PIDS+=($!)
        wait_until 20 eval '[[ $(work_area | cut -d" " -f2) == 30 ]]' ||
            fail "$E2E_PLACE_CASE: the panel reserves its 30 px" "work area from y=30" "$(work_area)"
    fi
    read -r ax ay aw ah < <(work_area)
    # Without _NET_WORKAREA (kwin sets none without struts) the whole screen.
    [[ -n ${ah:-} ]] || read -r ax ay aw ah <<<"0 0 $SCREEN_W $SCREEN_H"
    # A manager that is late: stopped while the program starts (as the frame
    # question is put and the window shown), or started after it.
    timing=${E2E_PLACE_CASE%% *}
    states=(1 3)
    [[ $timing == stalled || $timing == late ]] && states=(1)
    # wm_signal SIGNAL: to the manager, which with-x.sh (this script's
    # parent) started, only while that number is still the manager's.
    wm_signal() {
        ours "$E2E_WM_PID" "$PPID" && kill "-$1" "$E2E_WM_PID" && return
        fail "$wm, $E2E_PLACE_CASE: the manager runs to be sent $1" "process $E2E_WM_PID" "ended"
    }
    for state in "${states[@]}"; do
        [[ $timing == stalled ]] && wm_signal STOP
        start_program STARTUP_SHOW_STATE=$state "$@"
        if [[ $timing == stalled ]]; then
            sleep 1.5
            wm_signal CONT
        elif [[ $timing == late ]]; then
            wait_until 10 eval '[[ -n $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null) ]]'
            sleep 1
            eval "HOME=\"\$E2E_WM_HOME\" $E2E_WM_COMMAND" >"$E2E_OUT/late-wm.log" 2>&1 &
            E2E_PIDS+=($!)
        fi
        name="$wm, $E2E_PLACE_CASE, show $state"
        if ! wait_window "$PID"; then
            fail "$name: window shown" "a window" "none"
            continue
        fi
        if [[ $state == 3 ]]; then
            wait_until 5 maximized "$WID"
        elif [[ $timing == stalled || $timing == late ]]; then
            # Once it has framed the window.
            wait_until 10 eval '[[ -n "$(frame_extents "$WID")" ]]'
            wait_until 5 centred "$WID"
            # A manager started late brings its panel with it.
            read -r ax ay aw ah < <(work_area)
            [[ -n ${ah:-} ]] || read -r ax ay aw ah <<<"0 0 $SCREEN_W $SCREEN_H"
        else
            # A busy manager (mutter 48 under load) may tell the frame only
            # after the program's short wait for it: the window is then
            # mapped where a frameless one would go and its frame put in
            # place once framed, which takes longer than the frame looks
            # steady. Bounded: a frame never put in place fails below.
            wait_until 10 in_place "$WID"
        fi
        read -r fx fy fw fh cx cy cw ch < <(settled_geometry "$WID")
        echo "$name: work area $ax,$ay ${aw}x$ah; frame $fx,$fy ${fw}x$fh; client $cx $cy $cw $ch"
        if [[ $state == 1 ]]; then
            if ((fx >= ax && fy >= ay)); then pass "$name: frame inside the work area's top left"; else
                fail "$name: frame inside the work area's top left" ">= $ax,$ay" "$fx,$fy"; fi
        else
            # Maximised, the window manager places it; some hide the
            # frame's outer border past the screen's edge.
            if ((cx >= ax && cy >= ay)); then pass "$name: client inside the work area's top left"
            elif [[ $wm == kwin_x11 ]] && ((fw > aw || fh > ah)); then
                # kwin centres a maximised window that cannot shrink to the
                # area on the area, its left part off-screen.
                echo "KNOWN: $name: kwin puts the maximised window at $cx,$cy"
            else
                fail "$name: client inside the work area's top left" ">= $ax,$ay" "$cx,$cy"
            fi
        fi
        # Some of the title bar (between the frame's top and the client's)
        # lies inside the work area.
        if (((fy > ay ? fy : ay) < cy && cy <= ay + ah && fx < ax + aw)); then pass "$name: title bar on screen"; else
            fail "$name: title bar on screen" "from y=$ay to $cy inside the area" "frame at $fx,$fy"; fi
        if [[ $state == 1 ]]; then
            check_axis "$name: horizontally" "$fx" "$fw" "$ax" "$aw"
            check_axis "$name: vertically" "$fy" "$fh" "$ay" "$ah"
        fi
        close_program "$PID"
    done
    summary
    exit
fi

# NAME SCREEN PANEL [NAME=VALUE...]
cases=(
    "fits 1280x1024 none"
    "panel 1280x1024 top"
    "panel 1024x600 top"
    "small 800x600 none"
    "tiny 640x480 none"
    "scale2 1366x768 none QT_SCALE_FACTOR=2"
    "stalled 1280x1024 none"
    "late 1280x1024 none"
)
status=0
for c in "${cases[@]}"; do
    read -r name screen panel env <<<"$c"
    # A case takes seconds; one that hangs fails alone, saying where.
    E2E_WM_LATE=$([[ $name == late ]] && echo 1) \
        E2E_SCREEN=$screen E2E_PLACE_CASE="$name $screen" E2E_OUT="$E2E_OUT" \
        timeout 90 "$here/with-x.sh" "$0" "$KAVRILENT" "$panel" $env
    case_status=$?
    if ((case_status == 124)); then
        echo "FAIL: $name $screen: not done within 90 s"
    fi
    ((case_status == 0)) || status=1
done
exit $status
