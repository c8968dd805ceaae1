#!/bin/bash
# The Wayland compositor (weston, headless) ends under the running program:
# one line on stderr naming the Wayland display, exit code 1, no signal and
# no core file.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d)
socket=wayland-e2e
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$dir/weston.log" 2>&1 &
compositor=$!
trap 'kill_started; kill -KILL "$compositor" 2>/dev/null; rm -rf "$dir"' EXIT
if ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$socket"; then
    fail "weston starts" "a socket" "none: $(tail -3 "$dir/weston.log")"
    summary; exit 1
fi

(cd "$dir" && ulimit -c unlimited &&
    exec env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$KAVRILENT" >"$dir/out" 2>"$dir/err") &
PID=$!
E2E_PIDS+=("$PID")
# Running with its window up: nothing said, still there after a while.
sleep 2
if running "$PID"; then pass "the program runs"; else
    fail "the program runs" "a running process" "ended: $(cat "$dir/err")"
fi
kill -KILL "$compositor"
wait "$compositor" 2>/dev/null
wait_exit "$PID" 10
[[ $STATUS == running ]] && kill -KILL "$PID"
check "exit code" 1 "$STATUS"
check "one line on stderr" 1 "$(grep -c '' "$dir/err")"
if grep -qF "$socket" "$dir/err"; then pass "names the display: $(cat "$dir/err")"; else
    fail "names the display" "a line with $socket" "$(cat "$dir/err")"
fi
check "no core file" "" "$(cd "$dir" && ls -d core* 2>/dev/null)"
summary
