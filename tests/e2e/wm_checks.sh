#!/bin/bash
# SPDX-License-Identifier: MIT
# What the window manager named in E2E_WM lets the user do to the main window
# and to the information dialog; run once per manager. Each manager's own
# ways (keys, modifier drags, title double click) come from the table in
# wm_ways.sh; an empty entry means the manager offers no such way by default.
# The checks of each concern are in a file of their own, sourced at the end
# in the order they run on one program: the dialog's end it, the show
# states start programs of their own.
E2E_NAME="wm_${E2E_WM:-openbox}"
source "$(dirname "$0")/lib.sh"

FIXED=751x563
WM=${E2E_WM:-openbox}
BERECHNEN=(role=push_button name=Berechnen description=For-Schleife)

source "$(dirname "$0")/wm_ways.sh"
IFS='|' read -r KEY_RESIZE MOD_DRAG KEY_MAX DOUBLE_CLICK MAX_BUTTON DIALOG_MINIMISE <<<"${WAYS[$WM]}"
managed() { [[ $WM != none ]]; }

# Without a manager nobody answers _NET_ACTIVE_WINDOW: X focus is set directly.
if ! managed; then
    focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
    windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
fi

source "$(dirname "$0")/wm_gestures.sh"

start_program "${A11Y_ENV[@]}"
wait_window "$PID" || { fail "window maps" "a window titled '$TITLE'" "none"; summary; exit 1; }
managed && wait_until 10 is_wm_state "$WID" Normal
wait_until 5 centred "$WID"
check "size" "$FIXED" "$(client_size "$WID")"
check "centred" yes "$(centred "$WID" && echo yes || echo no)"
HOME_POS=$(client_geom "$WID")
check "WM_CLASS matches the desktop entry's StartupWMClass" \
    "$(sed -n 's/^StartupWMClass=//p' "$E2E_DIR/../../data/org.example.Kavrilent.desktop")" \
    "$(prop "$WID" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')"
# on_bus_where_shown: the window's place on the bus (Qt's own idea of it) is
# the server's, so a widget's place there is its place on the screen. A
# program under load hears of a move by the manager late.
on_bus_where_shown() {
    local x y
    read -r x y _ < <(client_geom "$WID")
    [[ "$(a11y_col 7 "$PID" role=frame name="$TITLE" | cut -d' ' -f1,2)" == "$x $y" ]]
}
wait_a11y "$PID" || fail "accessibility tree" "the program on the bus" "nothing"
wait_until 20 on_bus_where_shown ||
    fail "the bus tells the window's place" "$(client_geom "$WID")" "$(a11y_col 7 "$PID" role=frame name="$TITLE")"
OFFSET=$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")
[[ -n $OFFSET ]] || fail "Berechnen found on the bus" "its place in the client" "nothing"

source "$(dirname "$0")/wm_resize.sh"
source "$(dirname "$0")/wm_maximise.sh"
source "$(dirname "$0")/wm_dialog.sh"
source "$(dirname "$0")/wm_show_states.sh"
summary
