#!/bin/bash
# SPDX-License-Identifier: MIT
# A maximise that a manager takes one direction at a time, as fluxbox does:
# it sets the vertical state, then the borderless frame of a maximised
# window, and moves the client to the top before it grows it; restoring, it
# puts the frame back before it clears the states. Whatever the window goes
# through on the way, restored it is back where it was. Run with no window
# manager: property_manager.py takes these steps in a fixed order, the order
# that a busy fluxbox shows only now and then.
source "$(dirname "$0")/lib.sh"

start_property_manager
start_program
wait_shown "$PID" || { summary; exit; }
manager normal "$WID"
manager extents "$WID" 1 1 20 4
# The program puts its frame in the middle once it is framed.
wait_until 5 centred "$WID"
check "framed: centred" yes "$(centred "$WID" && echo yes || echo "no: frame $(frame_geom "$WID")")"
home=$(client_geom "$WID")
read -r hx hy hw hh <<<"$home"

# Maximised: vertically first, the frame made borderless, the client moved
# to the top at its size, then both directions and the work area's size.
manager state "$WID" _NET_WM_STATE_MAXIMIZED_VERT
manager extents "$WID" 0 0 19 3
manager configure "$WID" $((hx - 1)) 19 "$hw" "$hh"
sleep 0.5
manager state "$WID" _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
manager configure "$WID" 0 19 "$SCREEN_W" $((SCREEN_H - 22))
sleep 0.5

# Restored: the frame first, then one direction, then the other, and the
# client given back the place and size the manager kept.
manager extents "$WID" 1 1 20 4
manager state "$WID" _NET_WM_STATE_MAXIMIZED_HORZ
manager state "$WID"
manager configure "$WID" "$hx" "$hy" "$hw" "$hh"
# Moved away by the program's own settling of a restored size (a quarter
# second) would be the fault: given as long as that takes, and where the
# window moves, a while to come back.
wait_until 3 eval '[[ $(client_geom "$WID") != "$home" ]]' && wait_until 5 eval '[[ $(client_geom "$WID") == "$home" ]]'
check "restored to where it was" "$home" "$(client_geom "$WID")"

kill_own "$PID"
summary
