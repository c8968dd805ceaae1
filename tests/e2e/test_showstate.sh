#!/bin/bash
# SPDX-License-Identifier: MIT
# The start-up show state a launcher passes in STARTUP_SHOW_STATE:
# 3 maximised, 7 minimised without taking the focus, anything else normal.
source "$(dirname "$0")/lib.sh"

# start_with LABEL ENV...: starts the program; sets WID or fails.
start_with() {
    local label=$1; shift
    start_program "$@"
    wait_window "$PID" || { fail "$label: window maps" "a window titled '$TITLE'" "none"; return 1; }
}

# end_with LABEL: closes the program and checks its exit code.
end_with() {
    close_program "$PID"
    check "$1: exit code" 0 "$STATUS"
}

# 3: maximised, the frame filling the work area.
if start_with "=3" STARTUP_SHOW_STATE=3; then
    wait_until 10 maximized "$WID"
    check "=3: _NET_WM_STATE" "_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ" "$(net_wm_state "$WID")"
    check "=3: WM_STATE" Normal "$(wm_state "$WID")"
    wait_until 5 eval '[[ "$(frame_geom "$WID")" == "$(work_area)" ]]'
    check "=3: frame fills the work area" "$(work_area)" "$(frame_geom "$WID")"
    # Leaving the maximised state falls back to the designed size.
    wmctrl -i -r "$WID" -b remove,maximized_vert,maximized_horz
    wait_until 5 size_is "$WID" 751x563
    check "=3: size after un-maximise" 751x563 "$(client_size "$WID")"
    end_with "=3"
fi

# 7: minimised, and the window that had the focus keeps it. Another window
# holds the focus first; the program's accessibility tree answering shows
# that its event loop has run past showing the window before the focus is
# read. Openbox does not focus a window whose _NET_WM_USER_TIME is 0.
xmessage -center -name e2e-focus "Fokus" &
E2E_PIDS+=($!)
OTHER_PID=$!
wait_until 10 xdotool search --classname e2e-focus
OTHER=$(xdotool search --classname e2e-focus | head -1)
wait_until 5 is_active "$OTHER"
if start_with "=7" STARTUP_SHOW_STATE=7 "${A11Y_ENV[@]}"; then
    wait_until 10 is_wm_state "$WID" Iconic
    check "=7: WM_STATE" Iconic "$(wm_state "$WID")"
    check "=7: _NET_WM_STATE" _NET_WM_STATE_HIDDEN "$(net_wm_state "$WID")"
    wait_a11y "$PID" || fail "=7: accessibility tree" "the program on the bus" "nothing"
    check "=7: focus stays on the other window" "$(printf 0x%x "$OTHER")" "$(active_window)"
    check "=7: _NET_WM_USER_TIME" 0 "$(prop "$WID" _NET_WM_USER_TIME)"
    # Restored, it has the designed size in the middle of the screen.
    wmctrl -i -a "$WID"
    wait_until 5 is_wm_state "$WID" Normal && wait_until 5 centred "$WID"
    check "=7: restored size" 751x563 "$(client_size "$WID")"
    check "=7: restored centred" yes "$(centred "$WID" && echo yes || echo no)"
    end_with "=7"
fi
kill_own "$OTHER_PID"

# Everything else starts normal: absent, empty, other codes, malformed.
VALUES=("" "1" "0" "5" "6" " 3" "3 " "3x" "-3" "+3" "4294967299" "4294967303" "maximized")
for value in unset "${VALUES[@]}"; do
    if [[ $value == unset ]]; then
        label="absent"; env=(-u STARTUP_SHOW_STATE)
    else
        label="='$value'"; env=("STARTUP_SHOW_STATE=$value")
    fi
    start_with "$label" "${env[@]}" || continue
    wait_until 10 is_wm_state "$WID" Normal && wait_until 5 centred "$WID"
    check "$label: WM_STATE" Normal "$(wm_state "$WID")"
    check "$label: _NET_WM_STATE" "" "$(net_wm_state "$WID")"
    check "$label: size" 751x563 "$(client_size "$WID")"
    check "$label: centred" yes "$(centred "$WID" && echo yes || echo no)"
    end_with "$label"
done
summary
