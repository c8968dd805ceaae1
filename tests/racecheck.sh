#!/bin/bash
# helgrind and drd on the real program's start-up: the window shown, then
# closed. Counts the reports that involve the program's own thread (the one
# that loads the font configuration while Qt comes up); the reports among
# Qt's own threads are listed by number only. Runs on the private X server
# of the end-to-end tests:
#   e2e/with-x.sh racecheck.sh PROGRAM
# Exits 99 when a report involves the program's own thread, 1 if a run went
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
        kill "$PID" 2>/dev/null
        exit 1
    fi
    sleep 2
    close_program "$PID"
    # The program's thread is the first one created: before the application
    # object, which starts Qt's. helgrind names its creator when the thread
    # first shows in a report; drd's trace numbers it.
    if [[ $tool == helgrind ]]; then
        ours=2
        if grep -q 'Thread #2 was created' "$log" &&
            ! grep -A12 'Thread #2 was created' "$log" | grep -q FontConfigLoader; then
            echo "racecheck: helgrind: thread #2 is not the font configuration's" >&2
            exit 1
        fi
    else
        ours=$(sed -n 's/.*drd_pre_thread_create creator = 1, created = \([0-9]*\).*/\1/p' "$log" | head -1)
    fi
    total=$(grep -cE '^==[0-9]+== (Possible data race|Conflicting )' "$log")
    mine=$(report_count "$log" "$ours")
    echo "$tool: $mine reports involve the program's own thread ($tool thread $ours), $total in all" \
        "(the others among Qt's threads); log: $log"
    ((mine == 0)) || status=99
done
exit "$status"
