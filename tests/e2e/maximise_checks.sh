#!/bin/bash
# SPDX-License-Identifier: MIT
# A maximise takes effect and stays whenever it comes: from a window rule of
# the manager named in E2E_WM, from a request sent the moment the window is
# listed or first managed (as a launcher or tiling script sends it), or from
# the user. A resizable xmessage is treated the same way in every row, so
# that a manager refusing a way shows as such and not as the program's fault.
# Restored, the program is back at its designed size, centred.

# The rules, written into the manager's home before it starts.
if [[ ${1:-} == --write-rules ]]; then
    case $E2E_WM in
        openbox)
            sed -i 's|^<applications>$|&\n<application class="pKavrilent1"><maximized>true</maximized></application>\n<application name="e2e-max-control"><maximized>true</maximized></application>|' \
                openbox-rc.xml ;;
        kwin_x11)
            # kwin compares the class in lower case; rule 3 applies initially.
            cat >"$XDG_CONFIG_HOME/kwinrulesrc" <<EOF
[General]
count=2
rules=1,2

[1]
Description=program
wmclass=pkavrilent1
wmclassmatch=1
maximizehoriz=true
maximizehorizrule=3
maximizevert=true
maximizevertrule=3

[2]
Description=control
wmclass=e2e-max-control xmessage
wmclasscomplete=true
wmclassmatch=1
maximizehoriz=true
maximizehorizrule=3
maximizevert=true
maximizevertrule=3
EOF
            ;;
        icewm)
            mkdir -p .icewm
            printf '%s\n' pKavrilent1.startMaximized:\ 1 e2e-max-control.startMaximized:\ 1 >.icewm/winoptions ;;
        fluxbox)
            printf '%s\n' '[app] (name=pKavrilent1)' '  [Maximized] {yes}' '[end]' \
                '[app] (name=e2e-max-control)' '  [Maximized] {yes}' '[end]' >.fluxbox/apps ;;
    esac
    exit 0
fi

E2E_NAME="maximise_${E2E_WM:-openbox}"
source "$(dirname "$0")/lib.sh"
source "$E2E_DIR/wm_ways.sh"
WM=${E2E_WM:-openbox}
FIXED=751x563
IFS='|' read -r _ _ KEY_MAX _ _ <<<"${WAYS[$WM]}"
# Managers with window rules of their own; the others (xfwm4, metacity,
# mutter) leave rules to other programs, which send requests as below.
declare -A RULES=([openbox]=1 [kwin_x11]=1 [icewm]=1 [fluxbox]=1)

# kept WID: maximised, filling the work area, and still so a while later,
# past anything the program or the manager might do once it is shown.
kept() {
    local w=$1
    wait_until 5 maximized "$w" && wait_until 5 fills_work_area "$w" || {
        echo "not maximised: state '$(net_wm_state "$w")', client $(client_geom "$w")"; return; }
    # Undone would be the fault: given as long as the program or the
    # manager takes to undo it.
    wait_until 3 eval '! { maximized "$w" && fills_work_area "$w"; }'
    if maximized "$1" && fills_work_area "$1"; then echo kept; else
        echo "undone: state '$(net_wm_state "$1")', client $(client_geom "$1")"; fi
}
# restored WID: the program back at its size, centred, after a restore request.
restored() {
    wmctrl -i -r "$1" -b remove,maximized_vert,maximized_horz
    wait_until 5 not_maximized "$1" && wait_until 5 size_is "$1" "$FIXED" && wait_until 5 centred "$1"
    if not_maximized "$1" && size_is "$1" "$FIXED" && centred "$1"; then echo "$FIXED centred"; else
        echo "$(client_geom "$1"), state '$(net_wm_state "$1")'"; fi
}

# row WAY: one way the maximise comes, for the program and the control.
row() {
    local way=$1 helper= cpid cwid= prog control back
    if [[ $way == listed || $way == managed ]]; then
        coproc HELPER { exec "$E2E_DIR/maximise_at.py" "$way" pKavrilent1 e2e-max-control; }
        helper=$HELPER_PID
        E2E_PIDS+=("$helper")
        read -r -t 10 -u "${HELPER[0]}" _ || fail "$way: the request helper watches" ready "nothing"
    fi
    xmessage -geometry 300x100+40+40 -name e2e-max-control Kontrollfenster &
    cpid=$!
    E2E_PIDS+=("$cpid")
    start_program
    wait_window "$PID" || { fail "$way: window maps" "a window" "none"; kill_own "$cpid"; return; }
    wait_until 10 eval 'cwid=$(xdotool search --classname e2e-max-control | head -1); [[ -n $cwid ]]'
    # The program's states as they come, kept as evidence.
    xprop -spy -id "$WID" _NET_WM_STATE >"$E2E_OUT/states" 2>&1 &
    E2E_PIDS+=($!)
    if [[ $way == user ]]; then
        wait_until 10 is_wm_state "$WID" Normal && wait_until 5 centred "$WID"
        wait_until 10 is_wm_state "$cwid" Normal
        # A second press where a busy manager missed the first; the state
        # is read at once, so that a maximise undone later still shows.
        local w
        max_vert() { has_state "$1" _NET_WM_STATE_MAXIMIZED_VERT; }
        for w in "$WID" "$cwid"; do
            wm_key "$w" "$KEY_MAX" max_vert
            max_vert "$w" || wm_key "$w" "$KEY_MAX" max_vert
        done
    fi
    control=$(kept "$cwid")
    prog=$(kept "$WID")
    back=$(restored "$WID")
    [[ -n $helper ]] && kill_own "$helper"
    echo "TABLE: $WM | $way | program: $prog, restored $back | control: $control"
    if [[ $control != kept ]]; then
        echo "SKIP: $way: $WM does not keep even the control maximised ($control); the row proves nothing"
    else
        check "$way: the maximise stays" kept "$prog"
    fi
    check "$way: restored" "$FIXED centred" "$back"
    # Closed while maximised again, it ends as from any other state.
    wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
    wait_until 5 maximized "$WID"
    close_program "$PID"
    check "$way: exit code after a close while maximised" 0 "$STATUS"
    kill_own "$cpid"
    wait "$cpid" 2>/dev/null
}

if [[ -n ${E2E_MAX_WAY:-} ]]; then
    row "$E2E_MAX_WAY"
    summary
    exit
fi

status=0
if [[ -n ${RULES[$WM]:-} ]]; then
    # On a server of its own, whose manager starts with the rules.
    E2E_MAX_WAY=rule E2E_WM_PREPARE="$(printf %q "$0") --write-rules" E2E_OUT="$E2E_OUT/rule" \
        "$E2E_DIR/with-x.sh" "$0" "$KAVRILENT" || status=1
else
    echo "TABLE: $WM | rule | $WM has no window rules of its own"
fi
for way in listed managed user; do
    E2E_MAX_WAY=$way E2E_OUT="$E2E_OUT/$way" bash "$0" || status=1
done
exit $status
