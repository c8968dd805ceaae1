#!/bin/bash
# SPDX-License-Identifier: MIT
# The Wayland compositor (weston, headless) ends under the running program:
# one line on stderr naming the Wayland display, exit code 1, no signal and
# no core file; also where Qt's warnings are filtered out by logging rules,
# so that Qt's report of the loss is never seen.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d)
compositor=
trap 'kill_started; [[ -n $compositor ]] && kill_own -KILL "$compositor"; rm -rf "$dir"' EXIT

# lose_compositor NAME [NAME=VALUE...]
lose_compositor() {
    local name=$1 socket=wayland-e2e-$1
    shift
    CHECK_PREFIX="$name: "
    mkdir -p "$dir/$name"
    weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$dir/$name/weston.log" 2>&1 &
    compositor=$!
    if ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$socket"; then
        fail "weston starts" "a socket" "none: $(tail -3 "$dir/$name/weston.log")"
        return
    fi
    (cd "$dir/$name" && ulimit -c unlimited &&
        exec env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$@" "$KAVRILENT" >out 2>err) &
    PID=$!
    E2E_PIDS+=("$PID")
    # Running with its window up: nothing said, still there after a while;
    # an end would be the fault.
    wait_until 2 exited "$PID"
    if running "$PID"; then pass "the program runs"; else
        fail "the program runs" "a running process" "ended: $(cat "$dir/$name/err")"
    fi
    kill_own -KILL "$compositor"
    wait "$compositor" 2>/dev/null
    compositor=
    wait_exit "$PID" 10
    [[ $STATUS == running ]] && kill_own -KILL "$PID"
    check "exit code" 1 "$STATUS"
    check "one line on stderr" 1 "$(grep -c '' "$dir/$name/err")"
    if grep -qF "$socket" "$dir/$name/err"; then pass "names the display: $(cat "$dir/$name/err")"; else
        fail "names the display" "a line with $socket" "$(cat "$dir/$name/err")"
    fi
    check "no core file" "" "$(cd "$dir/$name" && ls -d core* 2>/dev/null)"
}

lose_compositor plain
lose_compositor warnings-off QT_LOGGING_RULES='*.warning=false'
CHECK_PREFIX=
summary
