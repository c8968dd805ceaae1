#!/bin/bash
# What the window manager named in E2E_WM lets the user do to the main window
# and to the information dialog; run once per manager. Each manager's own
# ways (keys, modifier drags, title double click) come from the table below;
# an empty entry means the manager offers no such way by default.
E2E_NAME="wm_${E2E_WM:-openbox}"
source "$(dirname "$0")/lib.sh"

FIXED=751x563
WM=${E2E_WM:-openbox}
BERECHNEN=(role=push_button name=Berechnen description=For-Schleife)

source "$(dirname "$0")/wm_ways.sh"
IFS='|' read -r KEY_RESIZE MOD_DRAG KEY_MAX DOUBLE_CLICK MAX_BUTTON <<<"${WAYS[$WM]}"
managed() { [[ $WM != none ]]; }

# Without a manager nobody answers _NET_ACTIVE_WINDOW: X focus is set directly.
if ! managed; then
    focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
    windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
fi

# Largest client size seen while a gesture runs, as "WxH".
LARGEST=
note_size() {
    local s w h lw lh
    s=$(client_size "$1"); w=${s%x*}; h=${s#*x}
    lw=${LARGEST%x*}; lh=${LARGEST#*x}
    LARGEST=$(( w > ${lw:-0} ? w : ${lw:-0} ))x$(( h > ${lh:-0} ? h : ${lh:-0} ))
}
within_screen() { local w=${1%x*} h=${1#*x}; ((w <= SCREEN_W && h <= SCREEN_H)); }

# drag WID FROM_X FROM_Y [KEY BUTTON]: drags from a point (screen
# coordinates) 700 px right and down, far past the screen's edge.
drag() {
    local w=$1 sx=$2 sy=$3 key=${4:-} button=${5:-1} i
    LARGEST=
    xdotool mousemove --sync "$sx" "$sy"
    [[ -n $key ]] && xdotool keydown "$key"
    xdotool mousedown "$button"
    for i in $(seq 1 10); do
        xdotool mousemove $((sx + i * 70)) $((sy + i * 70))
        sleep 0.05
        note_size "$w"
    done
    xdotool mouseup "$button"
    [[ -n $key ]] && xdotool keyup "$key"
    # Some managers (fluxbox) resize an outline and the window at the end.
    sleep 0.2
    note_size "$w"
}
corner() { # WID: a point on the frame's bottom-right corner
    local x y w h l r t b
    read -r x y w h < <(client_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    # fluxbox resizes only by the grips at the ends of its bottom handle.
    if [[ $WM == fluxbox ]]; then echo $((x + w - 5)) $((y + h + b / 2)); return; fi
    # Without a visible border (mutter) the grip is an invisible one outside
    # the frame; mutter 48's frames take a press there from its second pixel.
    echo $((x + w + (r > 1 ? r / 2 : r == 1 ? 0 : 3))) $((y + h + (b > 1 ? b / 2 : b == 1 ? 0 : 3)))
}
key_resize() {
    local i
    LARGEST=
    key_to "$1" "$KEY_RESIZE"
    # Runs of one key: in some managers (openbox) the first arrow picks the
    # edge to move and a different arrow picks another.
    for key in Right Down; do
        for i in $(seq 1 6); do xdotool key "$key"; sleep 0.1; note_size "$1"; done
    done
    xdotool key Return
    # Some managers resize an outline and the window only at the end.
    sleep 0.2
    note_size "$1"
}
max_button() {
    local fx fy fw fh l r t b
    read -r fx fy fw fh < <(frame_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    click_at $((fx + fw - MAX_BUTTON)) $((fy + t / 2))
}
title_double_click() {
    local fx fy fw fh l r t b
    read -r fx fy fw fh < <(frame_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    xdotool mousemove --sync $((fx + fw / 2)) $((fy + t / 2)) click --repeat 2 --delay 80 1
}
# settled WID: the size is back to FIXED, or the manager keeps another.
settled() { wait_until 3 size_is "$1" "$FIXED"; sleep 0.3; }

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
wait_a11y "$PID" || fail "accessibility tree" "the program on the bus" "nothing"
OFFSET=$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")
[[ -n $OFFSET ]] || fail "Berechnen found on the bus" "its place in the client" "nothing"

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
    fi
    check "place after the resizes" "$HOME_POS" "$(client_geom "$WID")"
fi

# A request from another client for a huge size: the program keeps its
# memory (and with a manager, the manager keeps the screen's bounds).
rss_before=$(awk '/^VmRSS/ {print $2}' "/proc/$PID/status")
xdotool windowsize "$WID" 30000 30000
sleep 1
check "request for 30000x30000: size afterwards" "$FIXED" "$(wait_until 3 size_is "$WID" "$FIXED"; client_size "$WID")"
rss_after=$(awk '/^VmRSS/ {print $2}' "/proc/$PID/status")
if ((rss_after < rss_before + 100000)); then pass "request for 30000x30000: memory ${rss_before} -> ${rss_after} kB"; else
    fail "request for 30000x30000 allocates nothing large" "under $((rss_before + 100000)) kB" "$rss_after kB"; fi

# Maximise and restore, every way the manager offers.
if managed; then
    focus_window "$WID"
    HOME_POS=$(client_geom "$WID")
    MAXIMISE=("_NET_WM_STATE request|wmctrl -i -r \$WID -b add,maximized_vert,maximized_horz|wmctrl -i -r \$WID -b remove,maximized_vert,maximized_horz")
    [[ -n $KEY_MAX ]] && MAXIMISE+=("$KEY_MAX|key_to \$WID $KEY_MAX|key_to \$WID $KEY_MAX")
    [[ $DOUBLE_CLICK == yes ]] && MAXIMISE+=("title double click|title_double_click \$WID|title_double_click \$WID")
    [[ -n $MAX_BUTTON ]] && MAXIMISE+=("maximise button|max_button \$WID|max_button \$WID")
    for way in "${MAXIMISE[@]}"; do
        IFS='|' read -r name on off <<<"$way"
        eval "$on"
        wait_until 5 maximized "$WID" && wait_until 5 fills_work_area "$WID"
        check "maximise by $name: state" yes "$(maximized "$WID" && echo yes || echo no)"
        check "maximise by $name: client fills the work area $(work_or_screen)" yes \
            "$(fills_work_area "$WID" && echo yes || echo "no: client $(client_geom "$WID"), frame $(frame_geom "$WID")")"
        if [[ -n $OFFSET ]] && wait_until 5 eval '[[ "$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")" == "$OFFSET" ]]'; then
            pass "maximise by $name: Berechnen stays at $OFFSET"
        else
            fail "maximise by $name: Berechnen keeps its place" "$OFFSET" "$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")"
        fi
        eval "$off"
        wait_until 5 not_maximized "$WID" && wait_until 5 eval '[[ "$(client_geom "$WID")" == "$HOME_POS" ]]'
        check "restore after $name" "$HOME_POS" "$(client_geom "$WID")"
    done
fi

# The dialog: after it closes, by Return after a click on the main window,
# the keyboard works there again and the focus is where it was.
focused() { atspi find "$PID" focused=yes | head -1 | cut -f2,3,4; }
MEMO=(role=text name=Beschreibung: description=For-Schleife)
focus_window "$WID"
click_at $(a11y_centre "$PID" "${MEMO[@]}")
wait_until 5 eval '[[ "$(focused)" == "$ROLE_TEXT	Beschreibung:	For-Schleife" ]]'
xdotool key alt+i
if wait_until 10 has_dialog; then
    D=$(dialog)
    if managed; then
        actions=$(prop "$D" _NET_WM_ALLOWED_ACTIONS)
        check "dialog: no maximise among the allowed actions" "" "$(grep -o 'MAXIMIZE[A-Z_]*' <<<"$actions" | head -1)"
        dsize=$(client_size "$D")
        wmctrl -i -r "$D" -b add,maximized_vert,maximized_horz
        [[ -n $KEY_MAX ]] && { focus_window "$D"; xdotool key "$KEY_MAX"; }
        wm_sync "$D"; sleep 0.3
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
        # Where the manager offers to minimise the dialog, it never goes
        # alone: the manager takes the main window with it.
        if [[ $actions == *MINIMIZE* ]]; then
            xdotool windowminimize "$D"
            sleep 0.5
            dstate=$(wm_state "$D") mstate=$(wm_state "$WID")
            if [[ $dstate == Normal || $mstate == Iconic ]]; then pass "dialog: not minimised alone ($dstate, main $mstate)"; else
                fail "dialog: not minimised alone" "dialog Normal, or the main window Iconic too" "dialog $dstate, main $mstate"; fi
            [[ $dstate == Iconic ]] && { wmctrl -i -a "$WID"; wait_until 5 is_wm_state "$D" Normal; wmctrl -i -a "$D"; }
            wait_until 5 is_active "$D"
        else
            pass "dialog: minimise not offered"
        fi
    fi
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
    fail "Alt+I opens the dialog" "a window 'Informationen'" "none"
fi
xdotool key alt+s
wait_exit "$PID"
check "after the dialog: Alt+S ends the program with exit code 0" 0 "$STATUS"
wm_released "$WID"

# The start-up show states.
if managed; then
    start_program STARTUP_SHOW_STATE=3
    if wait_window "$PID"; then
        wait_until 10 maximized "$WID" && wait_until 5 fills_work_area "$WID"
        check "=3: maximised" yes "$(maximized "$WID" && echo yes || echo no)"
        check "=3: client fills the work area" yes "$(fills_work_area "$WID" && echo yes || echo "no: $(client_geom "$WID")")"
        focus_window "$WID"
        RESTORE=("_NET_WM_STATE request|wmctrl -i -r \$WID -b remove,maximized_vert,maximized_horz|wmctrl -i -r \$WID -b add,maximized_vert,maximized_horz")
        [[ $DOUBLE_CLICK == yes ]] && RESTORE+=("title double click|title_double_click \$WID|title_double_click \$WID")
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
        sleep 0.5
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
summary
