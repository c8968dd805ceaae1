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

kill_started() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
}
trap kill_started EXIT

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
wait_exit() {
    if wait_until "${2:-10}" exited "$1"; then
        wait "$1"; STATUS=$?
    else
        STATUS=running
    fi
}
