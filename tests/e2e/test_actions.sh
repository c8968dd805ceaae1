#!/bin/bash
# SPDX-License-Identifier: MIT
# The buttons and keys, driven with the real mouse and keyboard and read
# back through the accessibility bus.
source "$(dirname "$0")/lib.sh"

GROUPS_=(For-Schleife Repeat-Schleife While-Schleife)
BUTTON=(role=push_button)

# The three result fields as "GROUP=TEXT GROUP=TEXT GROUP=TEXT".
sums() { atspi find "$PID" role=text name=Summe: | awk -F'\t' '{printf "%s%s=%s", (NR > 1 ? " " : ""), $4, $5}'; }
sums_are() { [[ "$(sums)" == "$1" ]]; }
expect_sums() { # WHAT EXPECTED: waits for EXPECTED, then checks it
    wait_until 5 sums_are "$2"
    check "$1" "$2" "$(sums)"
}
EMPTY="For-Schleife= Repeat-Schleife= While-Schleife="
FULL="For-Schleife=55 Repeat-Schleife=55 While-Schleife=55"
click_widget() { # FILTERS...: a real click in the middle of a widget
    local c
    c=$(a11y_centre "$PID" "$@")
    [[ -n $c ]] || { echo "no widget: $*" >&2; return 1; }
    click_at $c
}
calculate_all() { local g; for g in "${GROUPS_[@]}"; do click_widget "${BUTTON[@]}" name=Berechnen description="$g"; done; }
# The focused widget (its inner viewport also says it is focused).
focused() { atspi find "$PID" focused=yes | head -1 | cut -f2,3,4; }

start_program "${A11Y_ENV[@]}"
wait_window "$PID" && wait_a11y "$PID" || { fail "program on the bus" "its tree" "nothing"; summary; exit 1; }
focus_window "$WID"

# The tree.
check "top level: role and name" "$ROLE_FRAME	$TITLE" "$(atspi find "$PID" name="$TITLE" | awk -F'\t' '$1 == 1' | cut -f2,3)"
for g in "${GROUPS_[@]}"; do
    check "group '$g'" 1 "$(atspi find "$PID" name="$g" | awk -F'\t' '$1 == 2' | wc -l)"
    check "'$g' has one Berechnen button" 1 "$(atspi find "$PID" "${BUTTON[@]}" name=Berechnen description="$g" | wc -l)"
done
check "result fields named Summe: describe their group, empty" "$EMPTY" "$(sums)"
for b in Abbrechen Information Schließen; do
    check "button '$b'" 1 "$(atspi find "$PID" "${BUTTON[@]}" name="$b" | wc -l)"
done

# Berechnen fills its own group's field and no other.
expected=$EMPTY
for g in "${GROUPS_[@]}"; do
    click_widget "${BUTTON[@]}" name=Berechnen description="$g"
    expected=${expected/$g=/$g=55}
    expect_sums "Berechnen in '$g'" "$expected"
done

# The information dialog: modal, on top, one OK button; each way of
# dismissing it leaves the main window as it was.
dialog_frame_click() {
    local fx fy fw fh
    read -r fx fy fw fh < <(frame_geom "$(dialog)")
    click_at $((fx + fw - 10)) $((fy + 10))
}
DISMISS=(
    "Return:xdotool key Return"
    "Escape:xdotool key Escape"
    "a click on OK:click_widget 'role=push_button' name=OK"
    "its close box:dialog_frame_click"
    "wmctrl -c Informationen:wmctrl -c Informationen"
)
first=1
for way in "${DISMISS[@]}"; do
    name=${way%%:*}
    key_to "$WID" alt+i
    if ! wait_until 10 has_dialog; then
        fail "Alt+I opens 'Informationen' (then $name)" "a dialog window" "$(for w in $(windows_of "$PID"); do title_of "$w"; done)"
        continue
    fi
    D=$(dialog)
    wait_until 5 is_active "$D"
    check "dialog has the focus" "$(printf 0x%x "$D")" "$(active_window)"
    if ((first)); then
        first=0
        check "dialog is transient for the main window" "$(printf 0x%x "$WID")" "$(xprop -id "$D" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')"
        check "dialog is modal" yes "$(has_state "$D" _NET_WM_STATE_MODAL && echo yes || echo no)"
        wait_until 5 atspi find "$PID" role=dialog name=Informationen
        buttons=$(atspi dump "$PID" | awk -F'\t' -v dialog="$ROLE_DIALOG" -v button="$ROLE_PUSH_BUTTON" '$2 == dialog {d = 1; depth = $1; next} d && $1 <= depth {d = 0} d && $2 == button {print $3}')
        check "dialog has exactly one button, OK" OK "$buttons"
        text=$(atspi dump "$PID" | awk -F'\t' -v dialog="$ROLE_DIALOG" -v label="$ROLE_LABEL" '$2 == dialog {d = 1; depth = $1; next} d && $1 <= depth {d = 0} d && $2 == label {print $3}')
        if [[ $text == *Kavrilent-Doverarar* ]]; then pass "dialog shows its text"; else
            fail "dialog shows its text" "a label naming the program" "$text"
        fi
        # A click on Abbrechen while the dialog is open does nothing. Return
        # then reaches the dialog only after that click has been handled.
        click_widget "${BUTTON[@]}" name=Abbrechen
        # Closed by the click would be the fault: given as long as a close takes.
        wait_until 2 no_dialog
        check "dialog still open after the click on the main window" yes "$(has_dialog && echo yes || echo no)"
        wait_until 5 is_active "$D"
        check "click on the main window leaves the focus on the dialog" "$(printf 0x%x "$D")" "$(active_window)"
    fi
    eval "${way#*:}"
    if wait_until 10 no_dialog; then pass "dialog dismissed by $name"; else
        fail "dialog dismissed by $name" "no 'Informationen' window" "$(dialog)"
        wmctrl -i -c "$(dialog)"; wait_until 5 no_dialog
    fi
    check "after $name: main window stays" Normal "$(wm_state "$WID")"
    check "after $name: fields keep their sums" "$FULL" "$(sums)"
    wait_until 5 is_active "$WID"
    check "after $name: focus back on the main window" "$(printf 0x%x "$WID")" "$(active_window)"
done

# Esc in a memo does not clear. Alt+I afterwards shows the dialog: keys
# are handled in order, so Esc has been handled by then.
focus_window "$WID"
for memo in "Beschreibung:" "Quellcode:"; do
    click_widget role=text name="$memo" description=For-Schleife
    wait_until 5 eval '[[ "$(focused)" == "$ROLE_TEXT	$memo	For-Schleife" ]]'
    check "focus in the memo '$memo'" "$ROLE_TEXT	$memo	For-Schleife" "$(focused)"
    xdotool key Escape alt+i
    wait_until 10 has_dialog
    check "Esc in the memo '$memo' keeps the sums" "$FULL" "$(sums)"
    xdotool key Escape
    wait_until 10 no_dialog
done

# Esc with the focus on a button clears the three fields. Tab moves the
# focus on from the memo until a button has it.
for _ in 1 2 3 4 5 6 7 8; do
    [[ "$(focused | cut -f1)" == "$ROLE_PUSH_BUTTON" ]] && break
    before=$(focused)
    xdotool key Tab
    wait_until 5 eval '[[ "$(focused)" != "$before" ]]'
done
check "Tab reaches a button" "$ROLE_PUSH_BUTTON" "$(focused | cut -f1)"
xdotool key Escape
expect_sums "Esc on the button '$(focused | cut -f2)' clears" "$EMPTY"

# Abbrechen, by the mouse and by Alt+A.
for how in mouse alt+a; do
    calculate_all
    expect_sums "three Berechnen" "$FULL"
    if [[ $how == mouse ]]; then click_widget "${BUTTON[@]}" name=Abbrechen; else xdotool key alt+a; fi
    expect_sums "Abbrechen ($how) clears" "$EMPTY"
done

key_to "$WID" alt+s
wait_exit "$PID"
check "Alt+S ends the program: exit code" 0 "$STATUS"
check "nothing on stderr" "" "$(cat "$LOG")"
summary
