#!/bin/bash
# SPDX-License-Identifier: MIT
# The window's size when the compositor changes it: an outside resize and a
# tile never show a frame of another size and are settled in a few
# configures (no exchange without end), maximise and fullscreen fill, and
# restoring gives the client size again. A plain resizable window (the
# control) gets each action too: where it does not change, the compositor
# did nothing and the program's row proves nothing.
source "$(dirname "$0")/lib.sh"

TITLE="Kavrilent-Doverarar (V1.0)"
SETTLE=1.5
RESIZE="1000 800"

# --- What each compositor offers from outside ----------------------------------
# weston headless takes no outside command (no IPC, no input devices):
# only what the client itself asks for is tried there. mutter takes keys
# through its remote-desktop interface, into the window that has the
# focus: each of its windows is tried alone, just mapped.
OUTSIDE=yes
[[ $COMPOSITOR == weston || $COMPOSITOR == mutter ]] && OUTSIDE=
[[ $COMPOSITOR != kwin ]] || command -v gdbus >/dev/null || { echo "SKIP: no gdbus to send kwin its scripts"; exit 77; }
[[ -x ${CONTROL:-} ]] || { echo "SKIP: no control window built (WAYLAND_CONTROL)"; exit 77; }
# Whether the compositor maximises a window of fixed size that asks for
# it; the program tells the compositor its fixed size where it does.
declare -A FIXED_MAXIMISED=([weston]=yes [mutter]=yes [kwin]=no)

# kwin_js SCRIPT: runs SCRIPT in kwin with `w` bound to the window whose
# caption is $WIN (KWin 5 and 6 name the window list differently).
kwin_js() {
    local file id name=kavrilent$RANDOM
    file=$(mktemp --suffix=.js -p "$OUT")
    cat >"$file" <<JS
var list = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < list.length; i++) {
    var w = list[i];
    if (w.caption != "$WIN") continue;
    if ("activeWindow" in workspace) workspace.activeWindow = w; else workspace.activeClient = w;
    $1
}
JS
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
            --method org.kde.kwin.Scripting.loadScript "$file" "$name" | tr -dc 0-9)
    # KWin 5 puts a script at /ID, KWin 6 at /Scripting/ScriptID.
    gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" \
            --method org.kde.kwin.Script.run >/dev/null 2>&1 ||
        gdbus call --session --dest org.kde.KWin --object-path "/$id" --method org.kde.kwin.Script.run >/dev/null
    sleep 0.2
    gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null
}

# sway's criteria are regular expressions.
sway_title() { if [[ $1 == control ]]; then echo '^control$'; else echo '^Kavrilent-Doverarar'; fi; }

# act WINDOW-TITLE ACTION: one of resize tile untile maximise unmaximise
# fullscreen unfullscreen, as the compositor's user or a script does it.
act() {
    local WIN=$1
    case $COMPOSITOR:$2 in
    sway:resize) swaymsg "[title=\"$(sway_title "$1")\"] resize set $RESIZE" >/dev/null ;;
    sway:tile) swaymsg "[title=\"$(sway_title "$1")\"] floating disable" >/dev/null ;;
    sway:untile) swaymsg "[title=\"$(sway_title "$1")\"] floating enable" >/dev/null ;;
    sway:fullscreen) swaymsg "[title=\"$(sway_title "$1")\"] fullscreen enable" >/dev/null ;;
    sway:unfullscreen) swaymsg "[title=\"$(sway_title "$1")\"] fullscreen disable" >/dev/null ;;
    kwin:resize) kwin_js "var g = w.frameGeometry; w.frameGeometry = {x: g.x, y: g.y, width: ${RESIZE% *}, height: ${RESIZE#* }};" ;;
    kwin:tile | kwin:untile) kwin_js 'workspace.slotWindowQuickTileLeft();' ;;
    kwin:maximise | kwin:unmaximise) kwin_js 'workspace.slotWindowMaximize();' ;;
    kwin:fullscreen) kwin_js 'w.fullScreen = true;' ;;
    kwin:unfullscreen) kwin_js 'w.fullScreen = false;' ;;
    *) return 1 ;;
    esac
}

# start_client NAME PROGRAM: like start_program, for any client; sets
# the client's log in LOGS[NAME] and its pid in PIDS[NAME].
declare -A LOGS PIDS
# Each start's log is kept under a number of its own: a failed row shows
# what every try was sent.
STARTS=0
start_client() {
    STARTS=$((STARTS + 1))
    LOGS[$1]=$OUT/$1-$STARTS.log
    "${AS_USER[@]}" env WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$2" >"$OUT/$1.out" 2>"${LOGS[$1]}" &
    PIDS[$1]=$!
    E2E_PIDS+=("$!")
}

# frames LOG FROM: the window geometry (WxH) of each frame that the
# client's xdg surface committed after line FROM of its Wayland log, in
# both of libwayland's formats (iface@id and {queue} iface#id).
frames() {
    awk -v from="$2" '
        !surface && /get_xdg_surface\(new id xdg_surface[@#][0-9]+, wl_surface[@#][0-9]+\)/ {
            s = $0; sub(/.*get_xdg_surface\(new id xdg_surface[@#][0-9]+, wl_surface[@#]/, "", s)
            sub(/\).*/, "", s); surface = s }
        /-> xdg_surface[@#][0-9]+\.set_window_geometry\(/ {
            g = $0; sub(/.*set_window_geometry\(-?[0-9]+, -?[0-9]+, /, "", g); sub(/\).*/, "", g)
            sub(/, /, "x", g); geometry = g }
        surface && $0 ~ ("-> wl_surface[@#]" surface "\\.attach\\(wl_buffer") { attached = 1 }
        surface && $0 ~ ("-> wl_surface[@#]" surface "\\.commit\\(\\)") {
            if (attached && NR > from) print geometry
            attached = 0 }' "$1" | xargs
}
# configures LOG FROM: the toplevel configure events after line FROM.
configures() { tail -n "+$(($2 + 1))" "$1" | grep -c 'xdg_toplevel[@#][0-9]*\.configure('; }
lines() { grep -c '' "$1"; }
# runs FRAMES...: the frames as the tables print them, a run of one size as
# SIZE*COUNT ("757x596*14 767x596"), in ASCII for printf's widths.
runs() { tr ' ' '\n' <<<"$*" | awk 'NF { if ($0 == last) n++; else { out(); last = $0; n = 1 } }
    function out() { if (n) printf "%s%s", (sep++ ? " " : ""), last (n > 1 ? "*" n : "") }
    END { out(); print "" }'; }
# cpu PID: its CPU time in clock ticks.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# A fixed window that asks to be maximised: granted or refused.
if [[ -n ${FIXED_MAXIMISED[$COMPOSITOR]:-} ]]; then
    start_client fixed "$CONTROL"
    LOGS[fixed]=$OUT/fixed.log
    stop_program "${PIDS[fixed]}"
    "${AS_USER[@]}" env WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$CONTROL" fixed-maximise \
        >"$OUT/fixed.out" 2>"${LOGS[fixed]}" &
    PIDS[fixed]=$!
    E2E_PIDS+=("$!")
    wait_until 10 grep -q 'set_maximized()' "${LOGS[fixed]}"
    sleep "$SETTLE"
    sizes=$(sed -n '/set_maximized()/,$p' "${LOGS[fixed]}" |
        sed -n 's/.*xdg_toplevel[@#][0-9]*\.configure(\([0-9]*\), \([0-9]*\), .*/\1x\2/p' | xargs)
    granted=no
    [[ -n $sizes && ${sizes##* } != "${CLIENT_W}x$CLIENT_H" ]] && granted=yes
    check "a window of fixed size asks to be maximised; granted? (configures: ${sizes:-none})" \
        "${FIXED_MAXIMISED[$COMPOSITOR]}" "$granted"
    # Qt may have answered with its own fixed size: weston drops it then.
    stop_program "${PIDS[fixed]}"
fi

start_client program "$KAVRILENT"
start_client control "$CONTROL"
wait_until 20 eval '[[ -n "$(frames "${LOGS[program]}" 0)" && -n "$(frames "${LOGS[control]}" 0)" ]]' ||
    fail "both windows map" "a frame of each" "program: $(frames "${LOGS[program]}" 0); control: $(frames "${LOGS[control]}" 0)"
sleep "$SETTLE"
# weston and mutter take Qt's own title bar: the frame is larger there.
NORMAL_FRAME=$(frames "${LOGS[program]}" 0 | tr ' ' '\n' | sort -u | xargs)
if [[ -n $OUTSIDE ]]; then check "the program's first frames: the client size" "${CLIENT_W}x$CLIENT_H" "$NORMAL_FRAME"
else pass "the program's first frames: all of one size ($NORMAL_FRAME, with Qt's title bar)"; fi
# told_maximum: the maximum size the program last told the compositor:
# "fixed" when it equals the minimum told, "open" when it is none (0, or
# Qt's largest size plus its title bar), else the numbers.
told_maximum() {
    local min max
    min=$(grep -o 'set_min_size([0-9]*, [0-9]*)' "${LOGS[program]}" | tail -1)
    max=$(grep -o 'set_max_size([0-9]*, [0-9]*)' "${LOGS[program]}" | tail -1)
    if [[ -n $max && ${max#set_max_size} == "${min#set_min_size}" ]]; then echo fixed
    elif [[ $max == "set_max_size(0, 0)" ]] || awk -v m="$max" 'BEGIN { gsub(/[^0-9,]/, "", m); split(m, a, ",")
            exit !(a[1] >= 16777215 && a[2] >= 16777215) }'; then echo open
    else echo "$max (minimum $min)"; fi
}
if [[ $COMPOSITOR == kwin || $COMPOSITOR == mutter ]]; then NORMAL_MAX=open; else NORMAL_MAX=fixed; fi
check "the normal window's maximum told $COMPOSITOR: $NORMAL_MAX" "$NORMAL_MAX" "$(told_maximum)"

if [[ $COMPOSITOR == weston ]]; then
    echo "SKIP: outside resize, tile, maximise, fullscreen: weston headless takes no outside command"
    stop_program "${PIDS[program]}"
    stop_program "${PIDS[control]}"
    summary
    exit
fi
if [[ $COMPOSITOR == mutter ]]; then
    stop_program "${PIDS[program]}"
    stop_program "${PIDS[control]}"
    keys_in() { "$(dirname "$0")/mutter_keys.py" "$@"; }
    # alone NAME PROGRAM CHORDS...: NAME just mapped, the keys, its frames
    # after them in FRAMES and its configures in CONFIGURES.
    alone() {
        local name=$1 program=$2 from; shift 2
        start_client "$name" "$program"
        wait_until 20 eval '[[ -n "$(frames "${LOGS[$name]}" 0)" ]]'
        sleep 1
        from=$(lines "${LOGS[$name]}")
        keys_in --client "${LOGS[$name]}" "$@"
        sleep "$SETTLE"
        FRAMES=$(frames "${LOGS[$name]}" "$from")
        CONFIGURES=$(configures "${LOGS[$name]}" "$from")
    }
    NORMAL=$NORMAL_FRAME
    # Keyboard resize (Alt+F8, wider by the arrow keys), left tile,
    # maximise and restore, as mutter binds them by default.
    for row in "resize:alt+F8 Right Right Right Right Right Down Down Return" "tile:super+Left" \
               "maximise:super+Up" "maximise, restored:super+Up super+Down"; do
        action=${row%%:*}
        read -r -a chords <<<"${row#*:}"
        alone program "$KAVRILENT" "${chords[@]}"
        P_FRAMES=$FRAMES P_CONF=$CONFIGURES
        stop_program "${PIDS[program]}"
        # A second try where a busy mutter lost the keys: the control
        # never showed another size.
        for _ in 1 2; do
            alone control "$CONTROL" "${chords[@]}"
            stop_program "${PIDS[control]}"
            tr ' ' '\n' <<<"$FRAMES" | grep -qvx "$NORMAL" && break
        done
        C_FRAMES=$FRAMES C_LAST=${FRAMES##* } P_LAST=${P_FRAMES##* }
        ROWS+=("$(printf '%-18s %-34s %s' "$action" "$(runs "${P_FRAMES:-(none)}")" "$(runs "${C_FRAMES:-(none)}")")")
        case $action in
        resize | tile)
            # One configure a key at most, and the ends of the resize.
            if ((P_CONF <= ${#chords[@]} + 2)); then pass "$action: settled ($P_CONF configures for ${#chords[@]} keys)"
            else fail "$action: settled" "at most $((${#chords[@]} + 2)) configures" "$P_CONF"; fi
            if [[ -n $C_LAST && $C_LAST != "$NORMAL" ]]; then pass "$action: the control window takes it ($C_LAST)"
            else fail "$action: the control window takes it" "a frame of another size than $NORMAL" "${C_FRAMES:-none}"; fi
            check "$action: the program shows no frame of another size" "" \
                "$(tr ' ' '\n' <<<"$P_FRAMES" | grep -vx "$NORMAL" | xargs)" ;;
        maximise)
            if [[ -n $C_LAST && $C_LAST != "$NORMAL" ]]; then pass "maximise: the control window takes it ($C_LAST)"
            else fail "maximise: the control window takes it" "a frame of another size than $NORMAL" "${C_FRAMES:-none}"; fi
            check "maximised: the program fills what the control fills" "$C_LAST" "$P_LAST" ;;
        *) check "restored from maximised: the frame of the normal window" "$NORMAL $NORMAL" "$P_LAST $C_LAST" ;;
        esac
    done
    echo "frames committed after the keys (mutter; each window alone):"
    printf '  %-18s %-34s %s\n' action program control
    printf '  %s\n' "${ROWS[@]}"
    summary
    exit
fi

ROWS=()
# on WINDOW ACTION LOG: the action on one window; the frames it committed.
on() {
    local from
    from=$(lines "$3")
    act "$1" "$2"
    sleep "$SETTLE"
    frames "$3" "$from"
}
# step ACTION UNDO: the action and its undoing on the program, then on the
# control (one at a time: sway has one fullscreen window per output).
step() {
    P_FRAMES=$(on "$TITLE" "$1" "${LOGS[program]}")
    P_BACK=$(on "$TITLE" "$2" "${LOGS[program]}")
    C_FRAMES=$(on control "$1" "${LOGS[control]}")
    C_BACK=$(on control "$2" "${LOGS[control]}")
    P_LAST=${P_FRAMES##* } C_LAST=${C_FRAMES##* }
    ROWS+=("$(printf '%-12s %-26s %-26s %s' "$1" "$(runs "${P_FRAMES:-(none)}")" "$(runs "${P_BACK:-(none)}")" \
        "$(runs "${C_FRAMES:-(none)}")")")
}
# takes_effect ACTION: the control window changed size; otherwise the
# program's row proves nothing.
takes_effect() {
    if [[ -n $C_LAST && $C_LAST != "${CLIENT_W}x$CLIENT_H" ]]; then pass "$1: the control window takes it ($C_LAST)"
    else fail "$1: the control window takes it" "a frame of another size than ${CLIENT_W}x$CLIENT_H" "${C_FRAMES:-none}"; fi
}
# only_client_size ACTION: every frame the program showed is the client size.
only_client_size() {
    local other
    other=$(tr ' ' '\n' <<<"$P_FRAMES" | grep -vx "${CLIENT_W}x$CLIENT_H" | xargs)
    check "$1: the program shows no frame of another size" "" "$other"
}

# An outside resize: settled in a few configures, no frame of another size.
[[ $COMPOSITOR == sway ]] && act control untile  # sway tiles a resizable window
from=$(lines "${LOGS[program]}")
ticks=$(cpu "${PIDS[program]}")
# The exchange without end (sway 1.10) began after some resizes, not
# after each: three sizes in a row.
P_FRAMES=
for size in "1000 800" "900 700" "1100 850"; do
    RESIZE=$size
    P_FRAMES+=" $(on "$TITLE" resize "${LOGS[program]}")"
done
RESIZE="1000 800"
P_FRAMES=$(xargs <<<"$P_FRAMES")
# For a look: what the output shows after the resizes, the control put
# away for it.
if [[ $COMPOSITOR == sway ]]; then
    swaymsg '[title="^control$"] move scratchpad' >/dev/null
    sleep 0.3
    screenshot "$OUT/resized.png"
    swaymsg '[title="^control$"] scratchpad show' >/dev/null
    sleep 0.3
fi
sleep 2
count=$(configures "${LOGS[program]}" "$from")
used=$(( $(cpu "${PIDS[program]}") - ticks ))
seconds=$(awk -v s="$SETTLE" 'BEGIN { print 3 * s + 2 }')
echo "configures in the $seconds s of three resizes: $count; the program's CPU: $(awk -v t="$used" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.0f %%", 100 * t / hz / s }')"
if ((count <= 12)); then pass "outside resize: settled ($count configures for three resizes)"
else fail "outside resize: settled" "at most 4 configures a resize, 12 in all" "$count"; fi
C_FRAMES=$(on control resize "${LOGS[control]}")
C_LAST=${C_FRAMES##* }
ROWS+=("$(printf '%-12s %-26s %-26s %s' resize "$(runs "${P_FRAMES:-(none)}")" - "$(runs "${C_FRAMES:-(none)}")")")
takes_effect resize
only_client_size resize

step tile untile
takes_effect tile
only_client_size tile
P_FRAMES=$P_BACK only_client_size untile

if [[ $COMPOSITOR != sway ]]; then
    step maximise unmaximise
    takes_effect maximise
    check "maximised: the program fills what the control fills" "$C_LAST" "$P_LAST"
    check "restored from maximised: the client size" "${CLIENT_W}x$CLIENT_H" "${P_BACK##* }"
else
    ROWS+=("maximise     (sway has no maximised state)")
fi

step fullscreen unfullscreen
check "fullscreen: the program fills the output" "1280x1024 1280x1024" "$P_LAST $C_LAST"
check "restored from fullscreen: the client size" "${CLIENT_W}x$CLIENT_H" "${P_BACK##* }"
check "restored: the maximum told $COMPOSITOR again: $NORMAL_MAX" "$NORMAL_MAX" "$(told_maximum)"

echo "frames committed after each action ($COMPOSITOR):"
printf '  %-12s %-26s %-26s %s\n' action program "program, undone" control
printf '  %s\n' "${ROWS[@]}"
running "${PIDS[program]}" && pass "the program still runs" || fail "the program still runs" running exited
stop_program "${PIDS[program]}"
stop_program "${PIDS[control]}"
summary
