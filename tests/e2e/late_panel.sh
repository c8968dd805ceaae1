#!/bin/bash
# SPDX-License-Identifier: MIT
# A manager started after the program brings its panels a moment after it
# has framed the window, and may report the window where it was before the
# program's move reached it (fluxbox under load): the window still goes to
# the middle of the new work area. A window the user moved later stays
# where it was put when the work area changes. Run with no window manager:
# property_manager.py takes fluxbox's steps, under its name.
#   late_panel.sh [NAME]: under another manager's name (not Fluxbox) the
#   window reported elsewhere stays there: the rule is fluxbox's alone.
source "$(dirname "$0")/lib.sh"

name=${1:-Fluxbox}
start_property_manager "$name"
start_program
wait_shown "$PID" || { summary; exit; }
read -r x0 y0 w0 h0 < <(client_geom "$WID")
manager normal "$WID"
manager extents "$WID" 1 1 20 4
wait_until 5 centred "$WID"
check "framed: centred on the screen" yes "$(centred "$WID" && echo yes || echo "no: frame $(frame_geom "$WID")")"

# Reported where it was before the move, then the toolbar.
manager configure "$WID" "$x0" "$y0" "$w0" "$h0"
manager workarea 0 0 "$SCREEN_W" $((SCREEN_H - 20))
if [[ $name != Fluxbox ]]; then
    # Moved to the middle would be the fault: given as long as a move takes.
    wait_until 5 eval '[[ $(client_geom "$WID") != "$x0 $y0 $w0 $h0" ]]'
    check "$name: reported elsewhere, kept there" "$x0 $y0 $w0 $h0" "$(client_geom "$WID")"
    kill_own "$PID"
    summary
    exit
fi
wait_until 5 centred "$WID"
check "the panel came: centred on the work area $(work_area)" yes \
    "$(centred "$WID" && echo yes || echo "no: frame $(frame_geom "$WID")")"

# Moved by the user a while later; then the panel goes.
sleep 3.5
manager configure "$WID" 100 100 "$w0" "$h0"
moved=$(client_geom "$WID")
manager workarea 0 0 "$SCREEN_W" "$SCREEN_H"
# The fault would move it: given as long as a move takes at most.
wait_until 5 eval '[[ $(client_geom "$WID") != "$moved" ]]'
check "moved by the user: kept where it was put" "$moved" "$(client_geom "$WID")"

kill_own "$PID"
summary
