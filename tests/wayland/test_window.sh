#!/bin/bash
# SPDX-License-Identifier: MIT
# The window under a Wayland compositor, natively and through XWayland:
# never disconnected, its size held, maximise and fullscreen filled and
# drawn, start states, identity, and close requests with the dialog open.
source "$(dirname "$0")/lib.sh"

APP_ID=org.example.Kavrilent
TITLE="Kavrilent-Doverarar (V1.0)"
WM_CLASS_ENTRY=$(sed -n 's/^StartupWMClass=//p' "$E2E_SOURCE/data/$APP_ID.desktop")
SETTLE=1.5

# Colours that only drawn controls give: text, heading, field backgrounds.
# The same counts at another window size mean the same controls, drawn.
# On sway only the program's view is counted: what sway shows around it
# differs by release (grey before 1.10, black after).
drawn() {
    local shot=$1 x y w h
    if [[ $COMPOSITOR == sway ]] && read -r x y w h < <(sway_view "$TITLE" 5) && [[ -n $h ]]; then
        shot=$OUT/view-$(basename "$1")
        convert "$1" -crop "${w}x$h+$x+$y" +repage "$shot"
    fi
    echo "$(count_colour "$shot" 'srgb(0,0,0)') $(count_colour "$shot" 'srgb(0,0,128)') $(count_colour "$shot" 'srgb(255,255,255)')"
}
# same_drawing WHAT REFERENCE-COUNTS SHOT: each count within 3 %.
same_drawing() {
    local seen
    seen=$(drawn "$3")
    if awk -v a="$2" -v b="$seen" 'BEGIN { n = split(a, x); split(b, y)
            for (i = 1; i <= n; i++) if (x[i] == 0 || (y[i] - x[i]) ^ 2 > (0.03 * x[i]) ^ 2) exit 1 }'; then
        pass "$1 (black, navy, white pixels: $seen)"
    else
        fail "$1" "black, navy, white pixels near $2" "$seen (screenshot $3)"
    fi
}

alive() { # WHAT: still connected and running after the compositor answered
    sleep "$SETTLE"
    if running "$PID" && ! grep -q 'error\|Protocol error\|connection' <(program_lines); then
        pass "$1: still running, no protocol error"
    else
        fail "$1: still running, no protocol error" "running, quiet" "$(running "$PID" && echo running || echo exited); $(program_lines | head -3)"
    fi
}

# --- Native Wayland ---------------------------------------------------------
if [[ $MODE == native ]]; then
    start_program normal
    wait_until 20 mapped || fail "window maps" "a buffer attached" "none"
    alive "normal start"
    check "app id is the desktop entry's id" "set_app_id(\"$APP_ID\")" "$(protocol | grep -m1 '^set_app_id')"
    # The bounds are in window geometry, which holds the frame Qt draws
    # where the compositor draws none (weston). Qt 6.5 and later send the
    # client size first, then add the frame; Qt 6.4 leaves the frame out.
    geometry=$(protocol | sed -n 's/^set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\))$/\1, \2/p' | head -1)
    check "minimum size: first the client size" "set_min_size($CLIENT_W, $CLIENT_H)" "$(protocol | grep -m1 '^set_min_size')"
    qt=$(readlink -f "$(ldd "$KAVRILENT" | awk '$1 ~ /^libQt6Core/ {print $3}')" | sed -n 's/.*\.so\.\(6\.[0-9]*\).*/\1/p')
    if [[ $qt == 6.[0-4] ]]; then
        check "minimum size (Qt $qt): the client size" "set_min_size($CLIENT_W, $CLIENT_H)" \
            "$(protocol | sed -n '/^attach(/q; /^set_min_size/p' | tail -1)"
    else
        check "minimum size (Qt ${qt:-unknown}): the window geometry ($geometry)" "set_min_size(${geometry:-no geometry})" \
            "$(protocol | sed -n '/^attach(/q; /^set_min_size/p' | tail -1)"
    fi
    # Fixed when mapped (so that tiling compositors float it), open to Qt
    # after, and fixed again to weston and sway, which keep maximise and
    # fullscreen for a window that says it cannot be resized.
    # Each maximum: "fixed" when equal to the last minimum (Qt 6.8 counts
    # its own title bar in both), "open" when none.
    check "maximum: fixed when mapped, open to Qt, fixed to $COMPOSITOR" "fixed open fixed" \
        "$(protocol | sed -n 's/^set_\(m[ai][xn]\)_size(\([0-9]*\), \([0-9]*\))$/\1 \2 \3/p' | awk '
            $1 == "min" { min = $2 " " $3; next }
            { print ($2 " " $3 == min ? "fixed" : ($2 == 0 || $2 >= 16777215) ? "open" : $2 "x" $3) }' | tail -3 | xargs)"
    screenshot "$OUT/normal.png"
    NORMAL=$(drawn "$OUT/normal.png")

    if [[ $COMPOSITOR == sway ]]; then
        check "floats at the client size" "$APP_ID yes $CLIENT_W $CLIENT_H" \
            "$(sway_view "$TITLE" 2) $(sway_view "$TITLE" 3) $(sway_view "$TITLE" 6)"
        centred "centred"
    fi
    stop_program "$PID"

    # Maximised from the start: the configured size is taken exactly.
    start_program maximised STARTUP_SHOW_STATE=3
    wait_until 20 mapped || fail "maximised: window maps" "a buffer attached" "none"
    alive "STARTUP_SHOW_STATE=3"
    if [[ $COMPOSITOR == weston ]]; then
        configured=$(protocol | sed -n 's/^configure(\([0-9]*\), \([0-9]*\), array\[4\])$/\1 \2/p' | tail -1)
        check "STARTUP_SHOW_STATE=3: maximised by weston to its work area" "1280 992" "$configured"
        check "STARTUP_SHOW_STATE=3: surface geometry matches the configured size" \
            "set_window_geometry(0, 0, ${configured/ /, })" "$(protocol | grep '^set_window_geometry' | tail -1)"
        screenshot "$OUT/maximised.png"
        same_drawing "STARTUP_SHOW_STATE=3: every control drawn" "$NORMAL" "$OUT/maximised.png"
        filled=$(count_colour "$OUT/maximised.png" "$FORM_COLOUR")
        if ((filled > 1280 * 992 / 2)); then pass "STARTUP_SHOW_STATE=3: the client fills the work area ($filled form pixels)"
        else fail "STARTUP_SHOW_STATE=3: the client fills the work area" "over $((1280 * 992 / 2)) form pixels" "$filled"; fi
    else
        # sway has no maximised state; without equal minimum and maximum
        # at map the window is tiled, which fills the output.
        check "STARTUP_SHOW_STATE=3: sway tiles it over the output" "no 1280 1024" \
            "$(sway_view "$TITLE" 3) $(sway_view "$TITLE" 5 | awk '{print $3, $4 + $2}')"
        tile=$(sway_view "$TITLE" 5 | awk '{print $3 - 4 ", " $4 - 2}')
        check "STARTUP_SHOW_STATE=3: the surface fills the tile" "set_window_geometry(0, 0, $tile)" \
            "$(protocol | grep '^set_window_geometry' | tail -1)"
        screenshot "$OUT/maximised.png"
        same_drawing "STARTUP_SHOW_STATE=3: every control drawn" "$NORMAL" "$OUT/maximised.png"
    fi
    stop_program "$PID"

    # Minimised from the start.
    start_program minimised STARTUP_SHOW_STATE=7
    wait_until 20 mapped || fail "minimised: window maps" "a buffer attached" "none"
    alive "STARTUP_SHOW_STATE=7"
    check "STARTUP_SHOW_STATE=7: minimise asked again once mapped" "set_minimized()" \
        "$(protocol | sed -n '/^attach(/,$p' | grep -m1 '^set_minimized')"
    screenshot "$OUT/minimised.png"
    if [[ $COMPOSITOR == weston ]]; then
        check "STARTUP_SHOW_STATE=7: weston hides the window" 0 "$(count_colour "$OUT/minimised.png" "$FORM_COLOUR")"
    else
        check "STARTUP_SHOW_STATE=7: sway, which has no minimised state, shows it" "$TITLE" "$(sway_view "$TITLE" 1)"
    fi
    stop_program "$PID"
fi

# --- Through XWayland -----------------------------------------------------------
if [[ $MODE == xwayland ]]; then
    x11_window() { "${AS_USER[@]}" xdotool search --name "^Kavrilent-Doverarar" 2>/dev/null | head -1; }
    start_program x11
    wait_until 30 eval '[[ -n "$(x11_window)" ]]' || fail "X11 window maps" "a window" "none"
    alive "X11 start"
    WID=$(x11_window)
    WID=${WID:-none}
    check "runs on X11, not natively" "" "$(protocol | grep -m1 '^set_app_id')"
    wm_class=$("${AS_USER[@]}" xprop -id "$WID" WM_CLASS 2>/dev/null | sed -n 's/.*= "\(.*\)", "\(.*\)"/\1 \2/p')
    if [[ " $wm_class " == *" $WM_CLASS_ENTRY "* ]]; then pass "WM_CLASS ($wm_class) holds StartupWMClass=$WM_CLASS_ENTRY"
    else fail "WM_CLASS holds the desktop entry's StartupWMClass" "$WM_CLASS_ENTRY" "$wm_class"; fi
    check "client size" "$CLIENT_W $CLIENT_H" \
        "$("${AS_USER[@]}" xwininfo -id "$WID" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}')"
    if [[ $COMPOSITOR == sway ]]; then
        check "floats at its size" "pKavrilent1 yes $CLIENT_W $CLIENT_H" \
            "$(sway_view "$TITLE" 2) $(sway_view "$TITLE" 3) $(sway_view "$TITLE" 6)"
        centred "centred"
        screenshot "$OUT/normal.png"
        NORMAL=$(drawn "$OUT/normal.png")
    fi
    stop_program "$PID"

    if [[ $COMPOSITOR == sway ]]; then
        start_program x11-maximised STARTUP_SHOW_STATE=3
        wait_until 30 eval '[[ -n "$(sway_view "$TITLE" 1)" ]]' || fail "maximised: X11 window maps" "a view" "none"
        alive "X11, STARTUP_SHOW_STATE=3"
        check "STARTUP_SHOW_STATE=3: sway tiles it over the output" "no 1280 1024" \
            "$(sway_view "$TITLE" 3) $(sway_view "$TITLE" 5 | awk '{print $3, $4 + $2}')"
        screenshot "$OUT/x11-maximised.png"
        same_drawing "STARTUP_SHOW_STATE=3: every control drawn" "$NORMAL" "$OUT/x11-maximised.png"
        stop_program "$PID"
    else
        start_program x11-maximised STARTUP_SHOW_STATE=3
        wait_until 30 eval '[[ -n "$(x11_window)" ]]' || fail "maximised: X11 window maps" "a window" "none"
        alive "X11, STARTUP_SHOW_STATE=3"
        WID=$(x11_window)
        # The work area less weston's own X11 frame.
        check "STARTUP_SHOW_STATE=3: maximised, the client fills the work area" "maximised 1268 959" \
            "$("${AS_USER[@]}" xprop -id "${WID:-none}" _NET_WM_STATE | grep -q MAXIMIZED_VERT && echo maximised) $("${AS_USER[@]}" xwininfo -id "${WID:-none}" | awk '/^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print w, h}')"
        stop_program "$PID"
    fi
fi

# --- sway: fullscreen, resize, close requests ---------------------------------------
if [[ $COMPOSITOR == sway ]]; then
    start_program sway
    wait_until 30 eval '[[ -n "$(sway_view "$TITLE" 1)" ]]' || fail "window maps" "a view" "none"
    sleep 0.5
    swaymsg "[title=\"^Kavrilent\"] resize set 1000 800" >/dev/null
    sleep "$SETTLE"
    check "a resize from outside ends at the client size" "$CLIENT_W $CLIENT_H" "$(sway_view "$TITLE" 6)"
    swaymsg "[title=\"^Kavrilent\"] fullscreen enable" >/dev/null
    wait_until 5 eval '[[ "$(sway_view "$TITLE" 4)" == yes ]]'
    alive "fullscreen"
    check "fullscreen fills the output" "0 0 1280 1024" "$(sway_view "$TITLE" 5)"
    [[ $MODE == native ]] && check "fullscreen: the surface takes the configured size" \
        "set_window_geometry(0, 0, 1280, 1024)" "$(protocol | grep '^set_window_geometry' | tail -1)"
    screenshot "$OUT/fullscreen.png"
    same_drawing "fullscreen: every control drawn" "$NORMAL" "$OUT/fullscreen.png"
    swaymsg "[title=\"^Kavrilent\"] fullscreen disable" >/dev/null
    wait_until 5 eval '[[ "$(sway_view "$TITLE" 4)" == no ]]'
    sleep "$SETTLE"
    check "back from fullscreen: floating at the client size" "yes $CLIENT_W $CLIENT_H" \
        "$(sway_view "$TITLE" 3) $(sway_view "$TITLE" 6)"

    # XWayland takes keys from XTEST; the virtual keyboard's own keymap does
    # not reach X11 clients reliably.
    if [[ $MODE == xwayland ]]; then "${AS_USER[@]}" xdotool key alt+i; else keys -M alt i -m alt; fi
    wait_until 10 eval '[[ -n "$(sway_view Informationen 1)" ]]'
    DIALOG_SIZE=$(sway_view Informationen 6)
    check "Alt+I: the dialog floats" yes "$(sway_view Informationen 3)"
    if [[ $MODE == native ]]; then
        # What weston demands of a maximised or fullscreen window, and what
        # Qt's own frame on the dialog asks for with its maximise button.
        swaymsg "[title=\"^Informationen\$\"] fullscreen enable" >/dev/null
        wait_until 5 eval '[[ "$(sway_view Informationen 4)" == yes ]]'
        sleep "$SETTLE"
        check "dialog fullscreen: the surface takes the configured size" \
            "set_window_geometry(0, 0, 1280, 1024)" "$(protocol | grep '^set_window_geometry' | tail -1)"
        swaymsg "[title=\"^Informationen\$\"] fullscreen disable" >/dev/null
        wait_until 5 eval '[[ "$(sway_view Informationen 4)" == no ]]'
        sleep "$SETTLE"
        check "dialog back from fullscreen: its own size again" "$DIALOG_SIZE" "$(sway_view Informationen 6)"
    fi
    swaymsg "[title=\"^Kavrilent\"] kill" >/dev/null
    sleep "$SETTLE"
    check "close request with the dialog open: refused" "running Informationen" \
        "$(running "$PID" && echo running || echo exited) $(sway_view Informationen 1)"
    swaymsg "[title=\"^Informationen\$\"] kill" >/dev/null
    wait_until 5 eval '[[ -z "$(sway_view Informationen 1)" ]]'
    check "the dialog closes, the program goes on" "running" "$(running "$PID" && echo running || echo exited)"
    swaymsg "[title=\"^Kavrilent\"] kill" >/dev/null
    wait_exit "$PID"
    check "close request: exit code" 0 "$STATUS"
    [[ $STATUS == running ]] && stop_program "$PID"
    check "nothing from the program on stderr" "" "$(program_lines | grep -v '^QStandardPaths: ')"
fi
summary
