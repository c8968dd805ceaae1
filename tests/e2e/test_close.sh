#!/bin/bash
# SPDX-License-Identifier: MIT
# Every way of closing the window ends the process once, cleanly; Esc does
# not close it; without a display the program says so and exits with 1.
source "$(dirname "$0")/lib.sh"

frame_click() { # WID DX DY: a click relative to the frame's top-right corner
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_geom "$1")
    click_at $((fx + fw + $2)) $((fy + $3))
}
# Openbox's menus are unnamed override-redirect windows of the root.
top_windows() { xdotool search --maxdepth 1 --onlyvisible --name '' 2>/dev/null | wc -l; }
window_menu() { # WID KEYS...
    local w=$1; shift
    local before
    before=$(top_windows)
    key_to "$w" alt+space
    wait_until 5 eval '(($(top_windows) > before))' || echo "window menu did not open" >&2
    xdotool key "$@"
}

WAYS=(
    "close box:frame_click \$WID -10 10"
    "WM_DELETE_WINDOW (wmctrl -c):wmctrl -i -c \$WID"
    "Alt+F4:key_to \$WID alt+F4"
    "Alt+S:key_to \$WID alt+s"
    "Schließen button:click_client \$WID $(dfm_centre BitBtnSchliessen)"
    "window menu, C:window_menu \$WID c"
    "window menu, Up Return:window_menu \$WID Up Return"
)
for way in "${WAYS[@]}"; do
    name=${way%%:*}
    start_program
    wait_window "$PID" || { fail "$name: window maps" "a window" "none"; continue; }
    wait_until 5 is_active "$WID"
    eval "${way#*:}"
    wait_exit "$PID"
    check "$name: exit code" 0 "$STATUS"
    [[ $STATUS == running ]] && { kill_own -KILL "$PID"; wait "$PID" 2>/dev/null; }
    check "$name: nothing on stderr" "" "$(cat "$LOG")"
done

# Esc leaves the window open. Alt+I afterwards opens the information
# dialog: keys are handled in order, so Esc has been handled by then.
start_program
if wait_window "$PID"; then
    key_to "$WID" Escape alt+i
    wait_until 10 has_dialog
    check "Esc does not close: dialog opened after it" yes "$(has_dialog && echo yes || echo no)"
    check "Esc does not close: process running" yes "$(running "$PID" && echo yes || echo no)"
    d=$(dialog) && wmctrl -i -c "$d"
    wait_until 5 no_dialog
    close_program "$PID"
    check "Esc does not close: exit code at the end" 0 "$STATUS"
else
    fail "Esc: window maps" "a window" "none"
fi

# No display: one line on stderr that names the display, exit code 1, no
# core dump.
# A display number no server listens on (by path or abstract socket), and
# outside the range the suite's stand-in displays take (900 on), or the
# program would wait on one of theirs.
nobody=5000
while grep -q "/tmp/\.X11-unix/X$nobody\$" /proc/net/unix; do nobody=$((nobody + 1)); done
NO_DISPLAY=("unset|-u DISPLAY" "DISPLAY=:$nobody|DISPLAY=:$nobody")
for case in "${NO_DISPLAY[@]}"; do
    name=${case%%|*}
    dir=$(mktemp -d)
    (
        cd "$dir" && ulimit -c unlimited &&
            exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY ${case#*|} timeout 20 "$KAVRILENT" >out 2>err
    )
    status=$?
    check "no display ($name): exit code" 1 "$status"
    lines=$(wc -l <"$dir/err")
    check "no display ($name): one line on stderr" 1 "$lines"
    if grep -qi display "$dir/err"; then pass "no display ($name): stderr names the display: $(cat "$dir/err")"; else
        fail "no display ($name): stderr names the display" "a line with 'display'" "$(cat "$dir/err")"
    fi
    check "no display ($name): nothing on stdout" "" "$(cat "$dir/out")"
    check "no display ($name): no core file" "" "$(cd "$dir" && ls -d core* 2>/dev/null)"
    rm -rf "$dir"
done
summary
