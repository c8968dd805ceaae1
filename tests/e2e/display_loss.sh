#!/bin/bash
# SPDX-License-Identifier: MIT
# The X server ends under the running program, in the state named by the
# argument: the program ends at once with one line on stderr naming the
# display, exit code 1, no signal and no core file.
#   display_loss.sh tabs|dialog-closed|dialog-open|context-menu|display-option|warnings-off|startup-MS
# (display-option: the display given by Qt's -display option, another one
# in DISPLAY; warnings-off: Qt's warnings filtered out by logging rules, so
# that Qt's report of the loss is never seen; startup-MS: MS milliseconds
# after the program was started).
source "$(dirname "$0")/lib.sh"

case_name=$1
state=${case_name%%-[0-9]*}
dir=$(mktemp -d)
trap 'kill_started; rm -rf "$dir"' EXIT

# Visible windows straight under the root: menus are override-redirect.
top_windows() { xdotool search --maxdepth 1 --onlyvisible --name '' 2>/dev/null | wc -l; }

# In a private directory with core files allowed, so that one would show.
start_in_dir() {
    LOG="$dir/err"
    local command=("$KAVRILENT")
    [[ $state == display-option ]] && command=(env DISPLAY=:65000 "$KAVRILENT" -display "$DISPLAY")
    [[ $state == warnings-off ]] && command=(env QT_LOGGING_RULES='*.warning=false' "$KAVRILENT")
    (cd "$dir" && ulimit -c unlimited && exec "${command[@]}" >"$dir/out" 2>"$LOG") &
    PID=$!
    E2E_PIDS+=("$PID")
}

start_in_dir
case $state in
startup)
    sleep "$(awk -v ms="${case_name#startup-}" 'BEGIN {print ms / 1000}')"
    ;;
*)
    wait_window "$PID" || { fail "window maps" "a window" "none: $(cat "$LOG")"; summary; exit 1; }
    wait_until 5 is_active "$WID"
    ;;
esac
case $state in
tabs)
    key_to "$WID" Tab Tab Tab
    ;;
dialog-closed | dialog-open)
    key_to "$WID" alt+i
    wait_until 10 has_dialog || fail "dialog opens" "a window Informationen" "none"
    if [[ $state == dialog-closed ]]; then
        wmctrl -i -c "$(dialog)"
        wait_until 10 no_dialog || fail "dialog closes" "no window Informationen" "$(dialog)"
    fi
    ;;
context-menu)
    before=$(top_windows)
    focus_window "$WID"
    read -r x y _ < <(client_geom "$WID")
    read -r mx my < <(dfm_centre MemFor1)
    xdotool mousemove --sync $((x + mx)) $((y + my)) click 3
    wait_until 10 eval '(($(top_windows) > before))' || fail "context menu opens" "one more window" "$(top_windows)"
    ;;
esac
# Whatever the program still had to do, let it finish: the loss must find
# it idle, not in the middle of handling the key or click.
[[ $state != startup ]] && sleep 0.3

# The server is with-x.sh's, the parent's, child.
if ours "$XVFB_PID" "$PPID"; then kill -KILL "$XVFB_PID"; else fail "$case_name: the X server to kill" "with-x.sh's Xvfb" "gone"; fi
wait_exit "$PID" 10
[[ $STATUS == running ]] && kill_own -KILL "$PID"
check "$case_name: exit code" 1 "$STATUS"
check "$case_name: one line on stderr" 1 "$(wc -l <"$LOG")"
if grep -qE "${DISPLAY}([^0-9.]|$)" "$LOG"; then pass "$case_name: names the display: $(cat "$LOG")"; else
    fail "$case_name: names the display" "a line with $DISPLAY" "$(cat "$LOG")"
fi
check "$case_name: no core file" "" "$(cd "$dir" && ls -d core* 2>/dev/null)"
summary
