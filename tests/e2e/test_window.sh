#!/bin/bash
# SPDX-License-Identifier: MIT
# The main window as the window manager sees it: title, size, place, icon,
# class, and what the user can and cannot do to its frame.
source "$(dirname "$0")/lib.sh"

FIXED=751x563
BERECHNEN=(role=push_button name=Berechnen description=For-Schleife)

start_program "${A11Y_ENV[@]}"
if ! wait_window "$PID"; then
    fail "window maps" "a window titled '$TITLE'" "$(for w in $(windows_of "$PID"); do title_of "$w"; done)"
    summary; exit 1
fi
pass "window maps with title '$TITLE'"
wait_until 10 is_wm_state "$WID" Normal
check "WM_STATE" Normal "$(wm_state "$WID")"
check "client size" "$FIXED" "$(client_size "$WID")"
if centred "$WID"; then pass "frame centred"; else
    fail "frame centred on the work area $(work_area)" "in the middle (±1)" "$(frame_geom "$WID")"
fi
HOME_POS=$(client_geom "$WID")
check "_NET_WM_ICON_NAME" '"pkavrilent1"' "$(prop "$WID" _NET_WM_ICON_NAME)"
check "WM_ICON_NAME" '"pkavrilent1"' "$(prop "$WID" WM_ICON_NAME)"
check "_NET_WM_ICON has a 32x32 image" yes \
    "$(xprop -id "$WID" _NET_WM_ICON | grep -q 'Icon (32 x 32)' && echo yes || echo no)"
wm_class=$(prop "$WID" WM_CLASS)
if [[ $wm_class == *'"pKavrilent1"'* ]]; then pass "WM_CLASS $wm_class"; else
    fail "WM_CLASS" 'contains "pKavrilent1"' "$wm_class"
fi

# Drags on the frame, from the client geometry and the frame extents:
# name, start x, start y (relative to the client's top-left), direction.
drag_edge() { # WID FROM_X FROM_Y DX DY
    local x y w h l r t b
    read -r x y w h < <(client_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    local sx=$(($2 < 0 ? x - l / 2 - 1 : $2 > 0 ? x + w + r / 2 : x + w / 2))
    local sy=$(($3 > 0 ? y + h + b / 2 : y + h / 2))
    xdotool mousemove --sync "$sx" "$sy" mousedown 1
    local i
    for i in 1 2 3 4 5 6; do
        xdotool mousemove --sync $((sx + i * 15 * $4)) $((sy + i * 15 * $5))
    done
    xdotool mouseup 1
}
EDGES=("right edge:1:0:1:0" "bottom edge:0:1:0:1" "bottom-right corner:1:1:1:1" "left edge:-1:0:-1:0")

# workaround: openbox-keyboard-grab
# Keyboard resize by openbox: Alt+F8, arrows, Return. The arrows wait for
# openbox to take the keyboard: a busy one that has not yet acted on Alt+F8
# would leave them to the window.
key_resize() {
    key_to "$1" alt+F8 && wait_until 5 keyboard_grabbed
    xdotool key Right Right Right Down Down Return
}

# The recipes above must resize an ordinary window, or their failing to
# resize this one would prove nothing.
xmessage -center -name e2e-control "Kontrollfenster" &
E2E_PIDS+=($!)
CONTROL_PID=$!
if wait_until 10 xdotool search --classname e2e-control; then
    CWID=$(xdotool search --classname e2e-control | head -1)
    wait_until 5 is_wm_state "$CWID" Normal
    for edge in "${EDGES[@]}" "keyboard"; do
        IFS=: read -r name fx fy dx dy <<<"$edge"
        before=$(client_size "$CWID")
        if [[ $name == keyboard ]]; then key_resize "$CWID"; else drag_edge "$CWID" "$fx" "$fy" "$dx" "$dy"; fi
        if wait_until 5 eval '[[ "$(client_size "$CWID")" != "$before" ]]'; then
            pass "control: $name resizes an ordinary window"
        else
            fail "control: $name resizes an ordinary window" "a size other than $before" "$(client_size "$CWID")"
        fi
    done
else
    fail "control window maps" "an xmessage window" "none"
fi
kill_own "$CONTROL_PID"
focus_window "$WID"

# The program's window refuses every resize.
for edge in "${EDGES[@]}" "keyboard"; do
    IFS=: read -r name fx fy dx dy <<<"$edge"
    if [[ $name == keyboard ]]; then key_resize "$WID"; else drag_edge "$WID" "$fx" "$fy" "$dx" "$dy"; fi
    wm_sync "$WID"
    # The window puts its size back once the resize has settled.
    wait_until 3 size_is "$WID" "$FIXED"
    check "no resize by $name" "$FIXED" "$(client_size "$WID")"
done
check "position after resize attempts" "$HOME_POS" "$(client_geom "$WID")"

# Maximise and back, three ways. The controls keep their place relative
# to the client's top-left corner.
wait_a11y "$PID" || fail "accessibility tree" "the program on the bus" "nothing"
OFFSET=$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")
[[ -n $OFFSET ]] || fail "Berechnen found on the bus" "its place in the client" "nothing"
button_toggle() {
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_geom "$1")
    click_at $((fx + fw - 26)) $((fy + 10))
}
MAXIMISE=("wmctrl:wmctrl -i -r \$WID -b add,maximized_vert,maximized_horz:wmctrl -i -r \$WID -b remove,maximized_vert,maximized_horz"
          "title bar button:button_toggle \$WID:button_toggle \$WID"
          "Alt+F10:key_to \$WID alt+F10:key_to \$WID alt+F10")
for way in "${MAXIMISE[@]}"; do
    IFS=: read -r name on off <<<"$way"
    eval "$on"
    if wait_until 5 maximized "$WID"; then pass "maximise by $name"; else
        fail "maximise by $name" "both _NET_WM_STATE_MAXIMIZED atoms" "$(net_wm_state "$WID")"
    fi
    read -r _ _ w h < <(client_geom "$WID")
    if ((w > 751 && h > 563)); then pass "maximised client ${w}x$h is larger"; else
        fail "maximised client is larger than $FIXED" "larger" "${w}x$h"
    fi
    check "maximised frame fills the work area" "$(work_area)" "$(frame_geom "$WID")"
    if [[ -n $OFFSET ]] && wait_until 5 eval '[[ "$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")" == "$OFFSET" ]]'; then
        pass "Berechnen stays at $OFFSET when maximised"
    else
        fail "Berechnen keeps its place when maximised" "$OFFSET" "$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")"
    fi
    eval "$off"
    wait_until 5 not_maximized "$WID" && wait_until 5 size_is "$WID" "$FIXED"
    check "un-maximise by $name: size" "$FIXED" "$(client_size "$WID")"
    check "un-maximise by $name: state" "" "$(net_wm_state "$WID")"
done

# Minimise and restore.
MINIMISE=("xdotool:xdotool windowminimize \$WID" "Alt+F9:key_to \$WID alt+F9")
for way in "${MINIMISE[@]}"; do
    IFS=: read -r name how <<<"$way"
    eval "$how"
    wait_until 5 is_wm_state "$WID" Iconic
    check "minimise by $name: WM_STATE" Iconic "$(wm_state "$WID")"
    check "minimise by $name: _NET_WM_STATE" _NET_WM_STATE_HIDDEN "$(net_wm_state "$WID")"
    check "minimised: process still running" yes "$(running "$PID" && echo yes || echo no)"
    wmctrl -i -a "$WID"
    wait_until 5 is_wm_state "$WID" Normal && wait_until 5 eval '[[ "$(client_geom "$WID")" == "$HOME_POS" ]]'
    check "restore after $name: WM_STATE" Normal "$(wm_state "$WID")"
    check "restore after $name: geometry" "$HOME_POS" "$(client_geom "$WID")"
done

close_program "$PID"
check "exit code after the tests" 0 "$STATUS"
summary
