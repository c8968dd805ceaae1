# SPDX-License-Identifier: MIT
# Checks shared by the end-to-end scripts: counting results, waiting, and
# the processes a script started. Sourced; CHECK_PREFIX goes before every
# result's name, and fail calls on_fail (if defined) to keep evidence.
set -u

E2E_PASSED=0
E2E_FAILED=0
E2E_PIDS=()
CHECK_PREFIX=${CHECK_PREFIX:-}

pass() { E2E_PASSED=$((E2E_PASSED + 1)); echo "PASS: $CHECK_PREFIX$1"; }

# fail WHAT EXPECTED SEEN
fail() {
    E2E_FAILED=$((E2E_FAILED + 1))
    echo "FAIL: $CHECK_PREFIX$1"
    echo "      expected: $2"
    echo "      seen:     $3"
    if declare -F on_fail >/dev/null; then on_fail; fi
}

# check WHAT EXPECTED SEEN: passes when both are equal.
check() {
    if [[ "$2" == "$3" ]]; then pass "$1"; else fail "$1" "$2" "$3"; fi
}

summary() {
    echo "$E2E_PASSED passed, $E2E_FAILED failed"
    ((E2E_FAILED == 0 && E2E_PASSED > 0))
}

# ours PID [PARENT]: the process is still a child of this shell (or of
# PARENT). A child that ended was reaped by its parent at once, and on a busy
# machine its number soon belongs to a process of another run (Linux counts
# to 32768 and wraps).
ours() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    read -r _ stat _ <<<"$stat"
    [[ $stat == "${2:-$BASHPID}" ]]
}
# kill_own [-SIGNAL] PID...: signals those of the processes that are still
# ours; a number now taken by a stranger is named on stderr and left alone.
kill_own() {
    local sig=-TERM pid
    [[ ${1:-} == -* ]] && { sig=$1; shift; }
    for pid in "$@"; do
        if ours "$pid"; then
            kill "$sig" "$pid" 2>/dev/null
        elif [[ -e /proc/$pid ]]; then
            echo "not signalled: $pid has ended and its number is now '$(tr '\0' ' ' </proc/"$pid"/cmdline 2>/dev/null)'" >&2
        fi
    done
}
# start_time PID: when the process started (clock ticks since boot), which
# tells it from a later process given the same number.
start_time() { local s; s=$(cat "/proc/$1/stat" 2>/dev/null) && awk '{print $20}' <<<"${s##*) }"; }
# track PID: keeps a started process, child or daemon, as "PID:START" in
# TRACKED; same_process tells whether that entry still runs.
TRACKED=()
track() { TRACKED+=("$1:$(start_time "$1")"); }
same_process() { [[ -n ${1#*:} && $(start_time "${1%%:*}") == "${1#*:}" ]]; }
# end_processes SECONDS PID:START...: SIGTERM to each entry still the same
# process, and SIGKILL to those still running SECONDS later, named on
# stderr with where they wait; an end never waits without bound.
end_processes() {
    local limit=$1 entry pid deadline name wchan
    shift
    for entry in "$@"; do same_process "$entry" && kill -TERM "${entry%%:*}" 2>/dev/null; done
    deadline=$((SECONDS + limit))
    for entry in "$@"; do
        while same_process "$entry" && ! exited "${entry%%:*}" && ((SECONDS < deadline)); do sleep 0.05; done
    done
    for entry in "$@"; do
        pid=${entry%%:*}
        same_process "$entry" && ! exited "$pid" || continue
        # Named only where it is still there to be read: one that ended just
        # now was no hang.
        name=$(cat "/proc/$pid/comm" 2>/dev/null) wchan=$(cat "/proc/$pid/wchan" 2>/dev/null)
        kill -KILL "$pid" 2>/dev/null
        [[ -n $name ]] && echo "${0##*/}: $name ($pid) still ran $limit s after SIGTERM, waiting in $wchan: killed" >&2
    done
}
kill_started() {
    kill_own -KILL "${E2E_PIDS[@]}"
}
trap kill_started EXIT
# Ended from outside (a time limit, with-x.sh's end): the main shell says
# what it was doing, so that a hang names its step.
trap '[[ $BASHPID == "$$" ]] && echo "${0##*/}: ended by SIGTERM during: $BASH_COMMAND" >&2; exit 143' TERM

# wait_until SECONDS COMMAND...: polls until COMMAND succeeds.
wait_until() {
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

exited() { [[ ! -e /proc/$1 ]] || [[ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" == Z ]]; }
running() { ! exited "$1"; }

# wait_exit PID [SECONDS]: sets STATUS to the exit code, or "running".
# PID is a child of this shell; one already reaped counts as ended.
ended() { exited "$1" || ! ours "$1"; }
wait_exit() {
    if wait_until "${2:-10}" ended "$1"; then
        wait "$1"; STATUS=$?
    else
        STATUS=running
    fi
}
