#!/bin/bash
# SPDX-License-Identifier: MIT
# The X server ends at any moment of the program's start-up, on a loaded
# machine: the program ends with one line naming the display, exit code 1,
# no signal, no core file, no hang. The moments are points in the program's
# own X traffic (bytes it has sent, bytes it was sent), spread evenly over a
# whole start-up as measured here first, so that they fall in the same
# phases on a fast and a slow machine. At each the display either stays
# away or another takes its number at once (a display manager starting the
# X server again). Each is run several times, as many runs at once as the
# machine has cores, which loads it.
#   test_display_loss_startup.sh [wayland]: natively under weston (headless)
#   instead, the compositor's traffic cut the same way.
#   E2E_LOSS_MOMENTS: moments per direction (default 40)
#   E2E_LOSS_REPEAT: runs per moment and way (default 2)
#   E2E_LOSS_PARALLEL: runs at once (default: the number of cores)
source "$(dirname "$0")/lib.sh"

moments=${E2E_LOSS_MOMENTS:-40}
repeat=${E2E_LOSS_REPEAT:-2}
parallel=${E2E_LOSS_PARALLEL:-$(nproc)}
platform=${1:-x11}
compositor=
dir=$(mktemp -d)
# The runs still going: every job but the compositor.
runs() { jobs -rp | grep -vx "${compositor:-none}"; }
trap 'kill_started; r=$(runs); [[ -n $r ]] && kill $r 2>/dev/null; wait $r 2>/dev/null; rm -rf "$dir"' EXIT

if [[ $platform == wayland ]]; then
    export WAYLAND_DISPLAY=wayland-e2e-up XCUT_WAYLAND=1
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$dir/weston.log" 2>&1 &
    compositor=$!
    E2E_PIDS+=("$compositor")
    if ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
        fail "weston starts" "a socket" "none: $(tail -3 "$dir/weston.log")"
        summary; exit 1
    fi
fi
# display_of STATE: the name of the display xcut.py made.
display_of() {
    if [[ $platform == wayland ]]; then cat "$1.display"; else echo ":$(cat "$1.display")"; fi
}
# start DISPLAY: the program on it, in the background.
start() {
    if [[ $platform == wayland ]]; then
        exec env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$1" "$KAVRILENT"
    else
        exec env DISPLAY="$1" "$KAVRILENT"
    fi
}

counts() { cat "$1" 2>/dev/null; }

# run NAME [CUT]: one start through a display of its own that vanishes at
# CUT (see xcut.py), or, without one or when the program got that far
# without it, once its traffic has rested for a second. Writes NAME.result:
# "STATUS LINES NAMED CORE SENT RECEIVED".
run() {
    local name=$1 cut=${2:-} cwd="$dir/$1"
    mkdir -p "$cwd"
    "$E2E_DIR/xcut.py" "$cwd/x" $cut &
    local proxy=$!
    if ! wait_until 30 test -s "$cwd/x.display"; then
        # Told apart: the stand-in ended (its error is on stderr), or is
        # still on its way up after 30 s.
        local how=xcut-slow
        if exited "$proxy"; then wait "$proxy"; how="xcut-exit-$?"; else kill_own -KILL "$proxy"; fi
        echo "$how 0 0 - 0 0" >"$dir/$name.result"
        return
    fi
    local display
    display=$(display_of "$cwd/x")
    (cd "$cwd" && ulimit -c unlimited && start "$display" >"$cwd/out" 2>"$cwd/err") &
    local program=$!
    # Rest counts once the traffic has begun: under load the program may
    # take long to connect.
    local last= now rested=0 deadline=$((SECONDS + 20))
    while running "$proxy" && [[ $last != *cut ]] && ((rested < 10 && SECONDS < deadline)); do
        sleep 0.1
        now=$(counts "$cwd/x")
        if [[ $now == "$last" && $now != "0 0 "* ]]; then rested=$((rested + 1)); else rested=0; last=$now; fi
    done
    # The proxy and the program are signalled only while still this run's:
    # a proxy that ended at its cut was reaped, and with a run per core its
    # number soon belongs to another run's program.
    [[ $last == *cut ]] || kill_own -USR1 "$proxy"
    local status
    if wait_until 10 exited "$program"; then
        wait "$program"; status=$?
    else
        status=hang
        kill_own -KILL "$program"
        wait "$program" 2>/dev/null
    fi
    # A display that came back under the same number ends only now.
    kill_own -TERM "$proxy"
    wait "$proxy" 2>/dev/null
    local sent received _
    read -r sent received _ <<<"$(counts "$cwd/x")"
    local named=no
    grep -qE "${display}([^0-9.]|$)" "$cwd/err" && named=yes
    local core
    core=$(cd "$cwd" && ls -d core* 2>/dev/null | head -1)
    echo "$status $(grep -c '' "$cwd/err") $named ${core:--} $sent $received" >"$dir/$name.result"
    cp "$cwd/err" "$dir/$name.err"
    rm -rf "$cwd"
}

# A whole start-up: the window shown and active, and its traffic at rest.
total_sent=0
total_received=0
for i in 1 2 3; do
    cwd="$dir/whole-$i"
    mkdir -p "$cwd"
    "$E2E_DIR/xcut.py" "$cwd/x" &
    proxy=$!
    E2E_PIDS+=("$proxy")
    wait_until 30 test -s "$cwd/x.display"
    LOG="$cwd/err"
    (start "$(display_of "$cwd/x")" 2>"$LOG") &
    PID=$!
    E2E_PIDS+=("$PID")
    # Under Wayland only the traffic tells: it has begun and rests.
    if [[ $platform == wayland ]]; then
        wait_until 30 eval '(($(cut -d" " -f1 "$cwd/x") > 0))' && sleep 1
    elif ! wait_window "$PID" 30 || ! wait_until 10 is_active "$WID"; then
        fail "start-up $i through a display of its own" "the window, active" "none: $(cat "$LOG")"
        summary
        exit 1
    fi
    last=
    until [[ "$(counts "$cwd/x")" == "$last" ]]; do
        last=$(counts "$cwd/x")
        sleep 0.5
    done
    read -r sent received _ <<<"$last"
    ((sent > total_sent)) && total_sent=$sent
    ((received > total_received)) && total_received=$received
    kill_own -USR1 "$proxy"
    wait_exit "$PID" 10
    check "after start-up $i: exit code" 1 "$STATUS"
    check "after start-up $i: one line on stderr" 1 "$(grep -c '' "$LOG")"
done
echo "A whole start-up: the program sent up to $total_sent bytes and was sent up to $total_received."

# Every moment, each run several times, as many at once as there are cores.
cases=()
for ((k = 0; k <= moments; k++)); do
    c=$((total_sent * k / moments)) s=$((total_received * k / moments))
    cases+=("c:$c" "s:$s" "c:$c+" "s:$s+")
done
started_at=$SECONDS
n=0
for ((r = 1; r <= repeat; r++)); do
    for cut in "${cases[@]}"; do
        while (($(runs | wc -l) >= parallel)); do wait -n; done
        n=$((n + 1))
        name=${cut/:/-}
        run "$n-${name/+/-again}" "$cut" &
    done
done
while [[ -n "$(runs)" ]]; do wait -n; done
load=$(cut -d' ' -f1-3 /proc/loadavg)

good=0
declare -A kinds=()
for result in "$dir"/*.result; do
    name=$(basename "$result" .result)
    read -r status lines named core sent received <"$result"
    if [[ $status == 1 && $lines == 1 && $named == yes && $core == - ]]; then
        good=$((good + 1))
        continue
    fi
    kind="exit $status, $lines lines, names the display: $named, core: $core"
    kinds[$kind]=$((${kinds[$kind]:-0} + 1))
    fail "display lost at ${name#*-} (sent $sent, received $received)" \
        "exit 1, one line naming the display, no core" "$kind: $(head -c 300 "$dir/$name.err" 2>/dev/null)"
done
echo "Display lost at $((moments + 1)) moments per direction, two ways each, x $repeat runs = $n runs," \
    "$parallel at once, $((SECONDS - started_at)) s, load average at the end $load:"
echo "  $good ended with exit 1 and one line naming the display, no core"
for kind in "${!kinds[@]}"; do echo "  ${kinds[$kind]}: $kind"; done
((good == n)) && pass "every moment: exit 1, one line naming the display, no core, no hang"
summary
