#!/bin/bash
# SPDX-License-Identifier: MIT
# Without a UTF-8 locale (a fresh minimal system sets no LANG) the program
# starts silently and its own messages stay one line: here the line on
# losing the display, which goes through a display of its own (xcut.py).
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d)
trap 'kill_started; rm -rf "$dir"' EXIT
LOCALE_VARS=(LANG LANGUAGE LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES)
unset_all=()
for name in "${LOCALE_VARS[@]}"; do unset_all+=(-u "$name"); done

# name | locale environment
CASES=(
    "no locale set|"
    "LANG=C|LANG=C"
    "LC_ALL=POSIX over a UTF-8 LANG|LC_ALL=POSIX LANG=C.UTF-8"
    "LC_CTYPE=C, the rest UTF-8|LANG=C.UTF-8 LC_CTYPE=C"
    "a locale that is not installed|LANG=xx_YY.ISO-8859-1"
)
n=0
for case in "${CASES[@]}"; do
    IFS='|' read -r name environment <<<"$case"
    n=$((n + 1))
    "$E2E_DIR/xcut.py" "$dir/x$n" &
    proxy=$!
    E2E_PIDS+=("$proxy")
    if ! wait_until 30 test -s "$dir/x$n.display"; then
        fail "$name: a display of its own" "xcut.py listening" "nothing after 30 s"
        continue
    fi
    display=":$(cat "$dir/x$n.display")"
    LOG="$dir/err$n"
    # Word splitting of the environment is meant: NAME=VALUE pairs.
    env "${unset_all[@]}" $environment DISPLAY="$display" "$KAVRILENT" >/dev/null 2>"$LOG" &
    PID=$!
    E2E_PIDS+=("$PID")
    if wait_window "$PID" && wait_until 10 is_active "$WID"; then
        pass "$name: the window shows"
    else
        fail "$name: the window shows" "a window" "none: $(cat "$LOG")"
    fi
    check "$name: nothing on stderr" "" "$(cat "$LOG")"
    kill_own -USR1 "$proxy"
    wait_exit "$PID" 10
    [[ $STATUS == running ]] && kill_own -KILL "$PID"
    check "$name, display lost: exit code" 1 "$STATUS"
    check "$name, display lost: one line on stderr" 1 "$(grep -c '' "$LOG")"
    if grep -qE "lost the connection to the display ${display}\$" "$LOG"; then pass "$name: the line: $(cat "$LOG")"; else
        fail "$name: the line" "lost the connection to the display $display" "$(cat "$LOG")"
    fi
done
summary
