# SPDX-License-Identifier: MIT
# Sourced by wm_checks.sh: the user's resizes of the main window (frame drag,
# modifier drag, keyboard), each shown first to resize an ordinary window,
# and another client's request for a huge size.

within_screen() { local w=${1%x*} h=${1#*x}; ((w <= SCREEN_W && h <= SCREEN_H)); }
# settled WID: the size is back to FIXED, or the manager keeps another.
settled() { wait_until 3 size_is "$1" "$FIXED"; sleep 0.3; }

# The gestures below resize an ordinary window, or their failing to resize
# this one would prove nothing.
# reset_control: the control window back to a small size near the corner.
reset_control() {
    wmctrl -i -r "$CWID" -e 0,40,40,300,100
    wait_until 5 size_is "$CWID" 300x100
    sleep 0.3
}
if managed; then
    xmessage -geometry 300x100+40+40 -name e2e-control "Kontrollfenster" &
    E2E_PIDS+=($!)
    CONTROL_PID=$!
    if wait_until 10 xdotool search --classname e2e-control; then
        CWID=$(xdotool search --classname e2e-control | head -1)
        wait_until 5 is_wm_state "$CWID" Normal
        IFS=: read -r mkey mbutton <<<"$MOD_DRAG"
        GESTURES=("frame drag|read -r cx cy < <(corner \$CWID); drag \$CWID \$cx \$cy"
                  "$mkey+button $mbutton drag|read -r x y w h < <(client_geom \$CWID); drag \$CWID \$((x + w - 10)) \$((y + h - 10)) $mkey $mbutton")
        [[ -n $KEY_RESIZE ]] && GESTURES+=("keyboard resize|key_resize \$CWID")
        for gesture in "${GESTURES[@]}"; do
            IFS='|' read -r name how <<<"$gesture"
            # A second try where a busy manager missed the first press.
            for _ in 1 2; do
                reset_control
                focus_window "$CWID"
                eval "$how"
                [[ $LARGEST != 300x100 ]] && break
            done
            if [[ $LARGEST != 300x100 ]]; then pass "control: $name resizes an ordinary window (to $LARGEST)"; else
                fail "control: $name resizes an ordinary window" "other than 300x100" "$LARGEST"; fi
        done
    else
        fail "control window maps" "an xmessage window" "none"
    fi
    kill_own "$CONTROL_PID"
fi

# Resizes by the user end at the designed size and stay within the screen.
if managed; then
    focus_window "$WID"
    read -r cx cy < <(corner "$WID")
    drag "$WID" "$cx" "$cy"
    settled "$WID"
    check "frame drag ends at $FIXED" "$FIXED" "$(client_size "$WID")"
    if within_screen "$LARGEST"; then pass "frame drag stays within the screen ($LARGEST)"; else
        fail "frame drag stays within the screen" "at most ${SCREEN_W}x$SCREEN_H" "$LARGEST"; fi
    IFS=: read -r mkey mbutton <<<"$MOD_DRAG"
    read -r x y w h < <(client_geom "$WID")
    drag "$WID" $((x + w - 40)) $((y + h - 40)) "$mkey" "$mbutton"
    settled "$WID"
    check "$mkey+button $mbutton drag ends at $FIXED" "$FIXED" "$(client_size "$WID")"
    if within_screen "$LARGEST"; then pass "$mkey drag stays within the screen ($LARGEST)"; else
        fail "$mkey drag stays within the screen" "at most ${SCREEN_W}x$SCREEN_H" "$LARGEST"; fi
    if [[ -n $KEY_RESIZE ]]; then
        key_resize "$WID"
        settled "$WID"
        check "keyboard resize ($KEY_RESIZE) ends at $FIXED" "$FIXED" "$(client_size "$WID")"
        if within_screen "$LARGEST"; then pass "keyboard resize stays within the screen ($LARGEST)"; else
            fail "keyboard resize stays within the screen" "at most ${SCREEN_W}x$SCREEN_H" "$LARGEST"; fi
        # As on a busy machine: the manager, stopped before the Return, is
        # still in the resize when the window's restore reaches it (with-x.sh,
        # the parent, started it).
        if ours "$E2E_WM_PID" "$PPID"; then
            key_to "$WID" "$KEY_RESIZE"
            for key in Right Down; do
                for _ in 1 2 3; do xdotool key "$key"; sleep 0.15; done
            done
            kill -STOP "$E2E_WM_PID"
            sleep 0.8
            xdotool key Return
            kill -CONT "$E2E_WM_PID"
            settled "$WID"
            check "keyboard resize with the manager stalled ends at $FIXED" "$FIXED" "$(client_size "$WID")"
        else
            fail "keyboard resize with the manager stalled" "manager process $E2E_WM_PID" "ended"
        fi
    fi
    check "place after the resizes" "$HOME_POS" "$(client_geom "$WID")"
fi

# A request from another client for a huge size: the program keeps its
# memory (and with a manager, the manager keeps the screen's bounds).
rss_before=$(awk '/^VmRSS/ {print $2}' "/proc/$PID/status")
xdotool windowsize "$WID" 30000 30000
# The request's effect, where it has one; the size then has to come back.
wait_until 2 eval '! size_is "$WID" "$FIXED"'
check "request for 30000x30000: size afterwards" "$FIXED" "$(wait_until 3 size_is "$WID" "$FIXED"; client_size "$WID")"
rss_after=$(awk '/^VmRSS/ {print $2}' "/proc/$PID/status")
if ((rss_after < rss_before + 100000)); then pass "request for 30000x30000: memory ${rss_before} -> ${rss_after} kB"; else
    fail "request for 30000x30000 allocates nothing large" "under $((rss_before + 100000)) kB" "$rss_after kB"; fi
