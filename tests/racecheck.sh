#!/bin/bash
# SPDX-License-Identifier: MIT
# helgrind and drd on the real program's start-up: the window shown, then
# closed. Counts the reports that involve the program's own threads (the
# one that loads the font configuration while Qt comes up, and the one that
# watches the display meanwhile); the reports among
# Qt's own threads are listed by number only. Runs on the private X server
# of the end-to-end tests:
#   e2e/with-x.sh racecheck.sh PROGRAM
# Exits 99 when a report involves one of the program's threads, 1 if a run went
# wrong.
set -u

[[ -n ${KAVRILENT:-} && -x $KAVRILENT ]] || { echo "usage: e2e/with-x.sh $0 PROGRAM" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e/lib.sh"
out=${RACECHECK_OUT:-$PWD/racecheck-output}
mkdir -p "$out"
command -v valgrind >/dev/null || { echo "racecheck: valgrind is missing" >&2; exit 1; }

# report_count LOG THREAD: the reports that name THREAD, in either access.
report_count() {
    python3 - "$1" "$2" <<'PY'
import re, sys
log, thread = sys.argv[1], sys.argv[2]
text = re.sub(r"(?m)^==\d+== ?", "", open(log).read())
# helgrind: "... by thread #2" and "This conflicts with ... by thread #1";
# drd: "Conflicting load by thread 2" and "Other segment start (thread 1)".
named = re.compile(r"(by thread #?%s\b|\(thread %s\))" % (thread, thread))
reports = re.split(r"\n(?=Possible data race|Conflicting )", text)
print(sum(1 for r in reports[1:] if named.search(r)))
PY
}

status=0
for tool in helgrind drd; do
    log="$out/$tool.log"
    extra=()
    [[ $tool == drd ]] && extra=(--trace-fork-join=yes)
    valgrind --tool=$tool --num-callers=30 "${extra[@]}" --log-file="$log" "$KAVRILENT" \
        >"$out/$tool.stdout" 2>"$out/$tool.stderr" &
    PID=$!
    if ! wait_window "$PID" 300; then
        echo "racecheck: $tool: no window; stderr: $(cat "$out/$tool.stderr")" >&2
        kill_own "$PID"
        exit 1
    fi
    sleep 2
    close_program "$PID"
    # The program's threads are the first ones created: before the
    # application object, which starts Qt's. One loads the font
    # configuration; after Qt 6.4 one more watches the display's socket.
    # helgrind names a thread's creator when it first shows in a report;
    # drd's trace numbers them.
    count=1
    qt=$(readlink -f "$(ldd "$KAVRILENT" | awk '/libQt6Core/ {print $3}')")
    qt=${qt##*.so.}
    [[ "$(printf '%s\n' "$qt" 6.4.255 | sort -V | tail -1)" == "$qt" ]] && count=2
    if [[ $tool == helgrind ]]; then
        ours=$(seq 2 $((count + 1)))
        for n in $ours; do
            if grep -q "Thread #$n was created" "$log" &&
                ! grep -A12 "Thread #$n was created" "$log" | grep -qE 'FontConfigLoader|watchDisplaySocket'; then
                echo "racecheck: helgrind: thread #$n is not one of the program's" >&2
                exit 1
            fi
        done
    else
        ours=$(sed -n 's/.*drd_pre_thread_create creator = 1, created = \([0-9]*\).*/\1/p' "$log" | head -"$count")
    fi
    total=$(grep -cE '^==[0-9]+== (Possible data race|Conflicting )' "$log")
    mine=0
    for n in $ours; do mine=$((mine + $(report_count "$log" "$n"))); done
    echo "$tool: $mine reports involve the program's own threads ($tool threads" $ours"), $total in all" \
        "(the others among Qt's threads; Qt $qt); log: $log"
    ((mine == 0)) || status=99
done
exit "$status"
