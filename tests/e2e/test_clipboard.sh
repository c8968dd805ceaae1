#!/bin/bash
# SPDX-License-Identifier: MIT
# Text copied from a memo outlives the program where X11 can keep it: with a
# clipboard manager running, the program hands the text over as it exits.
# Without one X11 keeps no copy; the program still exits at once and cleanly.
source "$(dirname "$0")/lib.sh"

MEMO_TEXT=$'Summe := 0;\n\nfor i := 1 to 10 do\n  Summe := Summe + i;'
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# copy_from_memo: starts the program, copies the For loop's source text.
copy_from_memo() {
    start_program
    wait_window "$PID" || { fail "$1: window maps" "a window" "none"; return 1; }
    # openbox gives a new window the focus itself.
    wait_until 5 is_active "$WID" || focus_window "$WID"
    click_client "$WID" $(dfm_centre MemFor2)
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_until 5 eval '[[ "$(clipboard)" == "$MEMO_TEXT" ]]'
    check "$1: copied while running" "$MEMO_TEXT" "$(clipboard)"
}

for manager in with without; do
    if [[ $manager == with ]]; then
        ready="$E2E_OUT/manager.ready"
        rm -f "$ready"
        "$E2E_DIR/clipboard_manager.py" "$ready" &
        MANAGER_PID=$!
        E2E_PIDS+=("$MANAGER_PID")
        wait_until 10 test -s "$ready" || { fail "clipboard manager starts" READY none; continue; }
    fi
    copy_from_memo "$manager manager" || continue
    # The pointer off the window: openbox holds the focus back from a new
    # window that opens under it.
    xdotool mousemove 0 0
    close_program "$PID"
    check "$manager manager: exit code" 0 "$STATUS"
    check "$manager manager: nothing on stderr" "" "$(cat "$LOG")"
    if [[ $manager == with ]]; then
        check "with manager: text readable after exit" "$MEMO_TEXT" "$(clipboard)"
        kill_own "$MANAGER_PID"
        wait "$MANAGER_PID" 2>/dev/null
    fi
done

# A selection alone (no copy) also keeps the normal shutdown; the program
# exits cleanly.
start_program
if wait_window "$PID"; then
    # openbox gives a new window the focus itself.
    wait_until 5 is_active "$WID" || focus_window "$WID"
    click_client "$WID" $(dfm_centre MemFor2)
    xdotool key --clearmodifiers ctrl+a
    close_program "$PID"
    check "selection only: exit code" 0 "$STATUS"
    check "selection only: nothing on stderr" "" "$(cat "$LOG")"
else
    fail "selection only: window maps" "a window" "none"
fi
summary
