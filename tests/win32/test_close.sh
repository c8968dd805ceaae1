#!/bin/bash
# SPDX-License-Identifier: MIT
# Every way of closing the window ends the program once, with exit code 0:
# the button and Alt+S, Alt+F4, the system menu by its keys, the close
# command Windows' close box sends (SC_CLOSE), and the close box of the X
# window manager's frame, which Wine turns into the same command.
source "$(dirname "$0")/lib.sh"

# The system menu: Alt+Space opens it, C picks Close (&Close: Wine's texts
# are English here, see wine.sh).
system_menu() { probe keys alt+space && probe menu 10 && probe keys c; }
# The X frame's close box: the window manager's own close request.
frame_close() {
    local w
    w=$(xdotool search --onlyvisible --name "^${TITLE//[()]/.}\$" | head -1)
    wmctrl -i -c "$w"
}
WAYS=(
    "Schließen (BM_CLICK):click BitBtnSchliessen"
    "Alt+S:probe keys alt+s"
    "Alt+F4:probe keys alt+f4"
    "system menu:system_menu"
    "SC_CLOSE:probe sys close"
    "close box of the frame:frame_close"
)
for way in "${WAYS[@]}"; do
    name=${way%%:*}
    start_exe 1
    wait_main || continue
    probe activate
    eval "${way#*:}" || fail "$name: done" yes "$ANSWER"
    wait_end
    check "$name: exit code" 0 "$STATUS"
    check "$name: the window gone" "" "$(probe gone "$TITLE" 5 || echo "$ANSWER")"
    check "$name: the launcher saw one exit" "exit 0" "$(grep '^exit' "$OUT" | tr -d '\r')"
    [[ $STATUS == running ]] && end_exe
done

# Minimising does not end it; Esc in the first memo does not close.
start_exe 1
if wait_main; then
    probe activate
    probe sys minimize && wait_until 10 state_is minimised 1
    probe sys restore && wait_until 10 state_is minimised 0 && wait_until 10 state_is visible 1
    probe keys esc
    check "minimised, restored, Esc in the memo: still running" yes "$(running "$LAUNCHER" && sleep 0.5 && running "$LAUNCHER" && echo yes || echo no)"
    end_exe
    check "then closed: exit code" 0 "$STATUS"
fi
summary
