#!/bin/bash
# SPDX-License-Identifier: MIT
# with-x.sh keeps its server to the display numbers E2E_DISPLAYS names: a
# free one, a later one where that is taken, and a plain refusal where none
# is free. Run by with-x.sh with E2E_DISPLAYS set.
source "$(dirname "$0")/lib.sh"

if [[ -n ${E2E_DISPLAYS_INNER:-} ]]; then
    echo "${DISPLAY#:}"
    exit 0
fi
n=${DISPLAY#:}
first=${E2E_DISPLAYS%-*} last=${E2E_DISPLAYS#*-}
if ((n >= first && n <= last)); then pass "the server's display :$n lies in $E2E_DISPLAYS"; else
    fail "the server's display lies in $E2E_DISPLAYS" "$first to $last" ":$n"; fi
# inner RANGE: the display number a nested run takes, and its exit code.
inner() {
    local out
    out=$(E2E_WM=none E2E_DISPLAYS=$1 E2E_DISPLAYS_INNER=1 "$E2E_DIR/with-x.sh" "$0" "$KAVRILENT" 2>&1)
    echo "$? $(tail -1 <<<"$out")"
}
read -r status taken < <(inner "$n-$last")
if ((status == 0 && taken > n && taken <= last)); then pass "this server's number taken: a later one (:$taken)"; else
    fail "this server's number taken: a later one" "exit 0, a number after $n up to $last" "exit $status, '$taken'"; fi
read -r status _ < <(inner "$n-$n")
check "no number free: with-x.sh refuses" 2 "$status"
read -r status _ < <(inner "9-1")
check "a range that is none: refused" 2 "$status"
summary
