# SPDX-License-Identifier: MIT
# Sourced by wm_checks.sh: the start-up show states, each a program of its
# own: maximised (3) and restored every way the manager offers, minimised (7)
# without taking the focus.

if managed; then
    start_program STARTUP_SHOW_STATE=3
    if wait_window "$PID"; then
        wait_until 10 maximized "$WID" && wait_until 5 fills_work_area "$WID"
        check "=3: maximised" yes "$(maximized "$WID" && echo yes || echo no)"
        check "=3: client fills the work area" yes "$(fills_work_area "$WID" && echo yes || echo "no: $(client_geom "$WID")")"
        focus_window "$WID"
        RESTORE=("_NET_WM_STATE request|wmctrl -i -r \$WID -b remove,maximized_vert,maximized_horz|wmctrl -i -r \$WID -b add,maximized_vert,maximized_horz")
        [[ $DOUBLE_CLICK == yes ]] && RESTORE+=("title double click|title_double_click \$WID not_maximized|title_double_click \$WID maximized")
        for way in "${RESTORE[@]}"; do
            IFS='|' read -r name off on <<<"$way"
            eval "$off"
            wait_until 5 not_maximized "$WID" && wait_until 5 size_is "$WID" "$FIXED" && wait_until 3 centred "$WID"
            check "=3: restored by $name to $FIXED, centred" "$FIXED yes" "$(client_size "$WID") $(centred "$WID" && echo yes || echo no)"
            eval "$on"
            wait_until 5 maximized "$WID" && wait_until 5 fills_work_area "$WID"
        done
        close_program "$PID"
        check "=3: exit code" 0 "$STATUS"
    else
        fail "=3: window maps" "a window" "none"
    fi

    xmessage -center -name e2e-focus "Fokus" &
    E2E_PIDS+=($!)
    OTHER_PID=$!
    wait_until 10 xdotool search --classname e2e-focus
    OTHER=$(xdotool search --classname e2e-focus | head -1)
    focus_window "$OTHER"
    start_program STARTUP_SHOW_STATE=7 "${A11Y_ENV[@]}"
    if wait_window "$PID"; then
        wait_until 10 is_wm_state "$WID" Iconic
        wait_a11y "$PID"
        # Mapped normally after all, or taking the focus, would be the
        # fault: given as long as a manager takes to do that.
        wait_until 2 eval '! is_wm_state "$WID" Iconic || ! is_active "$OTHER"'
        check "=7: minimised" Iconic "$(wm_state "$WID")"
        check "=7: focus stays on the other window" "$(printf 0x%x "$OTHER")" "$(active_window)"
        wmctrl -i -a "$WID"
        wait_until 5 is_wm_state "$WID" Normal && wait_until 5 centred "$WID"
        check "=7: restored to $FIXED, centred" "$FIXED yes" "$(client_size "$WID") $(centred "$WID" && echo yes || echo no)"
        close_program "$PID"
        check "=7: exit code" 0 "$STATUS"
    else
        fail "=7: window maps" "a window" "none"
    fi
    kill_own "$OTHER_PID"
fi
