# SPDX-License-Identifier: MIT
# Sourced by wm_checks.sh: the information dialog, which the manager neither
# maximises nor minimises alone; Alt+S at the end ends the program.

# The dialog: after it closes, by Return after a click on the main window,
# the keyboard works there again and the focus is where it was.
focused() { atspi find "$PID" focused=yes | head -1 | cut -f2,3,4; }
MEMO=(role=text name=Beschreibung: description=For-Schleife)
focus_window "$WID"
wait_until 10 on_bus_where_shown
click_at $(a11y_centre "$PID" "${MEMO[@]}")
wait_until 5 eval '[[ "$(focused)" == "$ROLE_TEXT	Beschreibung:	For-Schleife" ]]'
check "a click on the memo gives it the focus" "$ROLE_TEXT	Beschreibung:	For-Schleife" "$(focused)"
xdotool key alt+i
if wait_until 10 has_dialog; then
    D=$(dialog)
    if managed; then
        actions=$(prop "$D" _NET_WM_ALLOWED_ACTIONS)
        check "dialog: no maximise among the allowed actions" "" "$(grep -o 'MAXIMIZE[A-Z_]*' <<<"$actions" | head -1)"
        dsize=$(client_size "$D")
        wmctrl -i -r "$D" -b add,maximized_vert,maximized_horz
        [[ -n $KEY_MAX ]] && wm_key "$D" "$KEY_MAX"
        wm_sync "$D"
        # A maximise shows as another size or the manager's state: given as
        # long as it takes to come. One that the dialog undoes at once
        # (fluxbox) is then waited out.
        grown() { ! size_is "$D" "$dsize" || has_state "$D" _NET_WM_STATE_MAXIMIZED_VERT; }
        wait_until 3 grown && wait_until 5 eval '! grown'
        check "dialog: maximise refused" "$dsize" "$(client_size "$D")"
        wmctrl -i -r "$D" -b remove,maximized_vert,maximized_horz
        if [[ $WM == fluxbox ]]; then
            # fluxbox's window menu maximises it all the same; the dialog
            # asks to be restored at once.
            read -r fx fy _ _ < <(frame_geom "$D")
            read -r _ _ t _ < <(frame_extents "$D")
            xdotool mousemove --sync $((fx + 60)) $((fy + t / 2)) click 3
            sleep 0.5
            xdotool mousemove --sync $((fx + 93)) $((fy + t / 2 + 45)) click 1
            wait_until 5 eval '[[ "$(client_size "$D")" == "$dsize" ]] && lacks_state "$D" _NET_WM_STATE_MAXIMIZED_VERT'
            check "dialog: window menu Maximize undone" "$dsize" "$(client_size "$D")"
            focus_window "$D"
        fi
        # Whether the manager offers to minimise the dialog, and draws its
        # button, is the manager's; one that did not must not start to.
        offered=no
        [[ $actions == *MINIMIZE* ]] && offered=yes
        check "dialog: minimise offered ($actions)" "$DIALOG_MINIMISE" "$offered"
        # Frames drawn by a client of their own (a window with a class, as
        # mutter's since 44) may show a minimise button the manager does not
        # offer. Where it is offered or shown, a request to minimise never
        # takes the dialog alone: it stays, or the main window goes with it.
        frame=$(xwininfo -id "$D" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        if [[ $offered == yes || -n "$(prop "$frame" WM_CLASS)" ]]; then
            xdotool windowminimize "$D"
            # Minimised alone is the fault: given as long as a minimise
            # takes, and where the dialog goes, the main window a while to
            # follow.
            wait_until 3 is_wm_state "$D" Iconic && wait_until 5 is_wm_state "$WID" Iconic
            dstate=$(wm_state "$D") mstate=$(wm_state "$WID")
            if [[ $dstate == Normal || $mstate == Iconic ]]; then pass "dialog: not minimised alone ($dstate, main $mstate)"; else
                fail "dialog: not minimised alone" "dialog Normal, or the main window Iconic too" "dialog $dstate, main $mstate"; fi
            [[ $dstate == Iconic ]] && { wmctrl -i -a "$WID"; wait_until 5 is_wm_state "$D" Normal; wmctrl -i -a "$D"; }
            wait_until 5 is_active "$D"
        fi
    fi
    wait_until 10 on_bus_where_shown
    click_at $(a11y_centre "$PID" "${MEMO[@]}")
    sleep 0.3
    xdotool key Return
    wait_until 10 no_dialog
    check "dialog closes by Return after a click on the main window" yes "$(no_dialog && echo yes || echo no)"
    wait_until 5 eval '[[ "$(focused)" == "$ROLE_TEXT	Beschreibung:	For-Schleife" ]]'
    check "after the dialog: focus on the control that had it" "$ROLE_TEXT	Beschreibung:	For-Schleife" "$(focused)"
    xdotool key alt+i
    wait_until 10 has_dialog
    check "after the dialog: Alt+I opens it again" yes "$(has_dialog && echo yes || echo no)"
    xdotool key Escape
    wait_until 10 no_dialog
    managed && wait_until 5 is_active "$WID"
else
    # Where the key went, for a failure seen only under load.
    fail "Alt+I opens the dialog" "a window 'Informationen'" \
        "none; input focus $(xdotool getwindowfocus 2>&1), active $(xdotool getactivewindow 2>&1), main window $WID"
fi
xdotool key alt+s
wait_exit "$PID"
check "after the dialog: Alt+S ends the program with exit code 0" 0 "$STATUS"
wm_released "$WID"
