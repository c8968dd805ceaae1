# SPDX-License-Identifier: MIT
# Shared shell functions of the end-to-end scripts; sourced under with-x.sh.
set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_NAME=${E2E_NAME:-$(basename "$0" .sh)}
# CTest runs in the build tree: artefacts go there, never to the sources.
E2E_OUT=${E2E_OUT:-"$PWD/e2e-output/$E2E_NAME"}
mkdir -p "$E2E_OUT"
TITLE="Kavrilent-Doverarar (V1.0)"
SCREEN_W=$(xwininfo -root | awk '/^  Width:/ {print $2}')
SCREEN_H=$(xwininfo -root | awk '/^  Height:/ {print $2}')

source "$E2E_DIR/../checks.sh"
# A failed check keeps a picture of the screen.
on_fail() {
    local shot="$E2E_OUT/fail-$E2E_FAILED.png"
    import -window root "$shot" 2>/dev/null && echo "      screenshot: $shot"
}

# start_program [NAME=VALUE...]: starts the program with extra environment
# in the background; sets PID and LOG (its stderr).
E2E_RUN=0
start_program() {
    E2E_RUN=$((E2E_RUN + 1))
    LOG="$E2E_OUT/run-$E2E_RUN.stderr"
    env "$@" "$KAVRILENT" >"$E2E_OUT/run-$E2E_RUN.stdout" 2>"$LOG" &
    PID=$!
    E2E_PIDS+=("$PID")
}

# The managed top-level windows of a process (those with WM_STATE, which
# leaves out Qt's unmapped leader window), minimised ones included.
windows_of() {
    local w
    for w in $(xdotool search --pid "$1" 2>/dev/null); do
        xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state' && echo "$w"
    done
}

# main_window PID: the window titled TITLE of the process.
main_window() {
    local w
    for w in $(windows_of "$1"); do
        [[ "$(title_of "$w")" == "$TITLE" ]] && { echo "$w"; return 0; }
    done
    return 1
}

# dialog [PID]: the information dialog of the process (default $PID), if open.
dialog() {
    local w
    for w in $(windows_of "${1:-$PID}"); do
        [[ "$(title_of "$w")" == Informationen ]] && echo "$w"
    done
}
has_dialog() { [[ -n "$(dialog "$@")" ]]; }
no_dialog() { [[ -z "$(dialog "$@")" ]]; }

# wait_window PID [SECONDS]: sets WID to the main window once it is managed.
wait_window() {
    local deadline=$((SECONDS + ${2:-20}))
    WID=
    until WID=$(main_window "$1"); do
        if exited "$1"; then
            echo "process $1 ended before its window mapped; stderr: $(cat "$LOG" 2>/dev/null)"
            WID=; return 1
        fi
        ((SECONDS < deadline)) || { WID=; return 1; }
        sleep 0.05
    done
}

# prop WID NAME: the value of a property as xprop prints it after " = ".
prop() { xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]* = //p'; }
title_of() { xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'; }
# Normal, Iconic or Withdrawn.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^\s*window state: //p'; }
net_wm_state() { prop "$1" _NET_WM_STATE; }
has_state() { [[ "$(net_wm_state "$1")" == *"$2"* ]]; }
lacks_state() { ! has_state "$@"; }
is_wm_state() { [[ "$(wm_state "$1")" == "$2" ]]; }
maximized() { has_state "$1" _NET_WM_STATE_MAXIMIZED_VERT && has_state "$1" _NET_WM_STATE_MAXIMIZED_HORZ; }
not_maximized() { lacks_state "$1" _NET_WM_STATE_MAXIMIZED_VERT && lacks_state "$1" _NET_WM_STATE_MAXIMIZED_HORZ; }
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
is_active() { local a; a=$(active_window); [[ -n $a ]] && (($a == $1)); }

# client_geom WID: "X Y W H" of the client area on the screen.
client_geom() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /^  Width:/ {w=$2} /^  Height:/ {h=$2}
        END {print x, y, w, h}'
}
client_size() { client_geom "$1" | awk '{print $3 "x" $4}'; }
size_is() { [[ "$(client_size "$1")" == "$2" ]]; }
# frame_extents WID: "LEFT RIGHT TOP BOTTOM" of the window manager's frame.
frame_extents() { prop "$1" _NET_FRAME_EXTENTS | tr -d ,; }
# frame_and_client WID: "X Y W H" of the frame around the client, then
# "X Y W H" of the client, from one look at each.
frame_and_client() {
    local x y w h l r t b
    read -r x y w h < <(client_geom "$1")
    read -r l r t b < <(frame_extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) "$x" "$y" "$w" "$h"
}
# frame_geom WID: "X Y W H" of the frame around the client.
frame_geom() { frame_and_client "$1" | cut -d' ' -f1-4; }
# The work area of the first desktop: "X Y W H".
work_area() { xprop -root _NET_WORKAREA | sed -n 's/^[^=]* = //p' | tr -d , | awk '{print $1, $2, $3, $4}'; }

# centred WID: the frame is in the middle of the work area (within 1 px).
centred() {
    local x y w h ax ay aw ah
    read -r x y w h < <(frame_geom "$1")
    read -r ax ay aw ah < <(work_area)
    [[ -n ${ah:-} ]] || read -r ax ay aw ah <<<"0 0 $SCREEN_W $SCREEN_H"
    local dx=$((2 * x + w - 2 * ax - aw)) dy=$((2 * y + h - 2 * ay - ah))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

# A key stroke to a window: focus it first, since xdotool's --window sends
# synthetic events that Qt ignores.
focus_window() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowactivate "$1"
    wait_until 5 is_active "$1"
}
key_to() { local w=$1; shift; focus_window "$w"; xdotool key --clearmodifiers "$@"; }
# workaround: fluxbox-key-hold
# wm_key WID CHORD [TEST...]: a key the manager binds, held as a person holds
# it: released once TEST holds on WID (5 s at most) and a moment after, not
# 12 ms after the press. fluxbox takes the keyboard after acting on its key
# until the modifier is let go; a release that came before that grab never
# reaches it, and it then eats the next key meant for the program.
wm_key() {
    local w=$1 chord=$2
    shift 2
    focus_window "$w"
    xdotool keydown "$chord"
    if (($#)); then wait_until 5 "$@" "$w"; else sleep 0.3; fi
    sleep 0.2
    xdotool keyup "$chord"
}

# start_property_manager [NAME]: property_manager.py stands in for the
# manager of a server with none, named NAME where given. manager STEP...
# then has it take one step, and returns once the server has it.
start_property_manager() {
    coproc MANAGER { exec "$E2E_DIR/property_manager.py" "$@"; }
    E2E_PIDS+=("$MANAGER_PID")
    read -r -t 10 -u "${MANAGER[0]}" _ || fail "the property manager runs" ready nothing
}
manager() {
    local answer
    echo "$*" >&"${MANAGER[1]}"
    read -r -t 10 -u "${MANAGER[0]}" answer
    [[ $answer == ok ]] || fail "manager step '$*'" ok "${answer:-nothing}"
}
# wait_shown PID: sets WID to the process's window titled TITLE once it is
# shown, managed or not; fails where none is within 20 s.
wait_shown() {
    local pid=$1
    wait_until 20 eval 'WID=$(xdotool search --onlyvisible --pid "$pid" --name "^${TITLE//[()]/.}$" 2>/dev/null | head -1); [[ -n $WID ]]' &&
        return
    fail "window shown" "a window titled '$TITLE'" none
    return 1
}

# keyboard_grabbed: some client holds the keyboard (a manager in a
# keyboard move or resize).
keyboard_grabbed() { "$E2E_DIR/keyboard_grabbed.py"; }

# pointer_to X Y: the pointer moved there, once it is. xdotool's --sync
# waits for the pointer to leave where it was: 15 s in vain where it is at
# X Y already (xdotool 3.20160805).
pointer_to() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    [[ ${X:-} == "$1" && ${Y:-} == "$2" ]] || xdotool mousemove --sync "$1" "$2"
}
# click_at X Y: a real left click at a screen position.
click_at() { pointer_to "$1" "$2"; xdotool click 1; }
# click_client WID X Y: a click at a position inside the client area.
click_client() {
    local x y w h
    read -r x y w h < <(client_geom "$1")
    click_at $((x + $2)) $((y + $3))
}

# dfm_centre NAME: "X Y" of the middle of the control NAME relative to the
# form's client area, from the form definition (each place is its parent's;
# the form is drawn at the definition's own scale on the test servers).
E2E_DFM="$E2E_DIR/../../uKavrilent1.dfm"
dfm_centre() {
    awk -v want="$1" '
        $1 == "object" { d++; name[d] = $2; sub(/:$/, "", name[d]); x[d] = y[d] = w[d] = h[d] = 0; next }
        $1 == "Left" { x[d] = $3 } $1 == "Top" { y[d] = $3 } $1 == "Width" { w[d] = $3 } $1 == "Height" { h[d] = $3 }
        $1 == "end" {
            if (d >= 2 && name[d] == want) {
                px = 0; py = 0
                for (i = 2; i < d; i++) { px += x[i]; py += y[i] }
                print px + x[d] + int(w[d] / 2), py + y[d] + int(h[d] / 2); exit
            }
            d--
        }' "$E2E_DFM"
}

# wm_released WID: waits until the window manager has let go of a window
# whose program has ended. X gives a new client the window ids of one that
# has gone, and a manager that withdraws the old window late (mutter under
# load) takes the new window's start-up state (_NET_WM_STATE) with it.
listed() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qE "$(printf '0x%x' "$1")([^0-9a-f]|\$)"; }
unlisted() { ! listed "$1"; }
wm_released() { [[ -z ${1:-} ]] || wait_until 10 unlisted "$1"; }

# close_program PID: asks the window manager to close it and waits.
# A program that does not end leaves evidence: whether the request went
# out, which windows the process still has, where each of its threads
# waits, and its stacks where gdb is at hand.
close_program() {
    local w sent=no t
    w=$(main_window "$1") && wmctrl -i -c "$w" && sent=yes
    wait_exit "$1"
    [[ $STATUS == running ]] || wm_released "$w"
    if [[ $STATUS == running ]]; then
        {
            echo "process $1: $(tr '\0' ' ' <"/proc/$1/cmdline"), parent $(awk '{print $4}' "/proc/$1/stat"), $(grep '^State:' "/proc/$1/status")"
            echo "close request sent to '$w': $sent; _NET_WM_STATE: $(net_wm_state "$w")"
            echo "X server on $DISPLAY: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
            for t in $(xdotool search --pid "$1" 2>/dev/null); do
                echo "window $t '$(title_of "$t")': $(xwininfo -id "$t" 2>&1 | sed -n 's/^  Map State: //p'), WM_STATE $(wm_state "$t")"
            done
            echo "stderr: $(tail -5 "$LOG" 2>/dev/null)"
            for t in /proc/"$1"/task/*; do echo "thread ${t##*/} $(cat "$t/comm") waits in $(cat "$t/wchan")"; done
            command -v gdb >/dev/null && timeout 30 gdb -p "$1" -batch -ex "thread apply all bt"
        } >"$E2E_OUT/hang-$1.txt" 2>&1
        echo "      program $1 still running after the close request: $E2E_OUT/hang-$1.txt"
        kill_own -KILL "$1"; wait "$1" 2>/dev/null
    fi
}

# Accessibility: the program publishes its widgets on the session bus.
A11Y_ENV=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1)
atspi() { "$E2E_DIR/atspi.py" "$@" 2>/dev/null; }
# The numbers of the roles that scripts compare in atspi's output.
read -r ROLE_PUSH_BUTTON ROLE_TEXT ROLE_FRAME ROLE_DIALOG ROLE_LABEL < <(atspi role push_button text frame dialog label)
[[ -n ${ROLE_LABEL:-} ]] || echo "atspi.py named no role numbers" >&2
# wait_a11y PID: waits until the program's tree is on the bus.
wait_a11y() { wait_until 20 atspi find "$1" role=push_button; }
# a11y_col COLUMN PID FILTERS...: one column of the first widget that
# matches. Columns: 2 role, 3 name, 4 description, 5 text, 6 focused,
# 7 extents.
a11y_col() { local col=$1; shift; atspi find "$@" | head -1 | cut -f"$col"; }
a11y_text() { a11y_col 5 "$@"; }
# a11y_centre PID FILTERS...: "X Y" of the middle of the widget on screen.
a11y_centre() { a11y_col 7 "$@" | awk 'NF == 4 {print $1 + int($3 / 2), $2 + int($4 / 2)}'; }
# a11y_offset WID PID FILTERS...: "X Y" of the widget relative to the client.
a11y_offset() {
    local w=$1; shift
    local x y
    read -r x y _ < <(client_geom "$w")
    a11y_col 7 "$@" | awk -v x="$x" -v y="$y" 'NF == 4 {print $1 - x, $2 - y}'
}

# wm_sync WID: returns once the window manager has handled everything sent
# before, by asking it for a state change and waiting to see it (twice, to
# undo it).
wm_sync() {
    wmctrl -i -r "$1" -b add,above && wait_until 5 has_state "$1" _NET_WM_STATE_ABOVE &&
        wmctrl -i -r "$1" -b remove,above && wait_until 5 lacks_state "$1" _NET_WM_STATE_ABOVE
}
