# SPDX-License-Identifier: MIT
# The user's gestures on a window's frame, in the ways the manager's table
# (wm_ways.sh) names; sourced by wm_checks.sh.

# Largest client size seen while a gesture runs, as "WxH".
LARGEST=
note_size() {
    local s w h lw lh
    s=$(client_size "$1"); w=${s%x*}; h=${s#*x}
    lw=${LARGEST%x*}; lh=${LARGEST#*x}
    LARGEST=$(( w > ${lw:-0} ? w : ${lw:-0} ))x$(( h > ${lh:-0} ? h : ${lh:-0} ))
}

# drag WID FROM_X FROM_Y [KEY BUTTON]: drags from a point (screen
# coordinates) 700 px right and down, far past the screen's edge.
drag() {
    local w=$1 sx=$2 sy=$3 key=${4:-} button=${5:-1} i
    LARGEST=
    pointer_to "$sx" "$sy"
    [[ -n $key ]] && xdotool keydown "$key"
    xdotool mousedown "$button"
    for i in $(seq 1 10); do
        xdotool mousemove $((sx + i * 70)) $((sy + i * 70))
        sleep 0.05
        note_size "$w"
    done
    xdotool mouseup "$button"
    [[ -n $key ]] && xdotool keyup "$key"
    # Some managers (fluxbox) resize an outline and the window at the end.
    sleep 0.2
    note_size "$w"
}
corner() { # WID: a point on the frame's bottom-right corner
    local x y w h l r t b
    read -r x y w h < <(client_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    # fluxbox resizes only by the grips at the ends of its bottom handle.
    if [[ $WM == fluxbox ]]; then echo $((x + w - 5)) $((y + h + b / 2)); return; fi
    # workaround: mutter48-frame-border
    # Without a visible border (mutter) the grip is an invisible one outside
    # the frame; mutter 48's frames take a press there from its second pixel.
    echo $((x + w + (r > 1 ? r / 2 : r == 1 ? 0 : 3))) $((y + h + (b > 1 ? b / 2 : b == 1 ? 0 : 3)))
}
key_resize() {
    local i
    LARGEST=
    key_to "$1" "$KEY_RESIZE"
    # Runs of one key: in some managers (openbox) the first arrow picks the
    # edge to move and a different arrow picks another.
    for key in Right Down; do
        for i in $(seq 1 6); do xdotool key "$key"; sleep 0.1; note_size "$1"; done
    done
    xdotool key Return
    # Some managers resize an outline and the window only at the end.
    sleep 0.2
    note_size "$1"
}
max_button() {
    local fx fy fw fh l r t b
    read -r fx fy fw fh < <(frame_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    click_at $((fx + fw - MAX_BUTTON)) $((fy + t / 2))
}
# workaround: title-double-click-again
# title_double_click WID [TEST]: a double click on the title bar, once more
# where TEST does not hold on WID within 5 s. The two clicks are timed by
# xdotool: a loaded machine may hold it back between them longer than the
# manager's double-click time (mutter 48, once in a suite under load), and
# the manager then sees two single clicks, as a person would who then
# double-clicks again.
title_double_click() {
    local w=$1 fx fy fw fh l r t b
    shift
    read -r fx fy fw fh < <(frame_geom "$w")
    read -r l r t b < <(frame_extents "$w")
    pointer_to $((fx + fw / 2)) $((fy + t / 2))
    xdotool click --repeat 2 --delay 80 1
    if (($#)) && ! wait_until 5 "$@" "$w"; then
        echo "NOTE: title double click given again: no effect within 5 s"
        title_double_click "$w"
    fi
}
