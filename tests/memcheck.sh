#!/bin/bash
# SPDX-License-Identifier: MIT
# valgrind memcheck of the real program: computes all three sums, opens and
# closes the information message, closes the window with Alt+S. Runs on the
# private X server of the end-to-end tests:
#   e2e/with-x.sh memcheck.sh PROGRAM
# Exits 99 on a memory error or a definite leak, 1 if the run went wrong.
set -u

[[ -n ${KAVRILENT:-} && -x $KAVRILENT ]] || { echo "usage: e2e/with-x.sh $0 PROGRAM" >&2; exit 2; }
program=$KAVRILENT
here=$(cd "$(dirname "$0")" && pwd)
out=${MEMCHECK_OUT:-$PWD/memcheck-output}
mkdir -p "$out"
die() { echo "memcheck: $*" >&2; exit 1; }
command -v valgrind >/dev/null || die "valgrind is missing"

suppressions=()
[[ -f $here/valgrind.supp ]] && suppressions=(--suppressions="$here/valgrind.supp")
log="$out/valgrind.log"
valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite --error-exitcode=99 \
    --num-callers=40 --track-origins=yes --gen-suppressions=all "${suppressions[@]}" \
    --log-file="$log" "$program" >"$out/program.stdout" 2>"$out/program.stderr" &
pid=$!

# The program starts slowly under valgrind.
wait_for() { # SECONDS NAME: the first mapped window of the program with this title
    local deadline=$((SECONDS + $1)) w
    while ((SECONDS < deadline)); do
        kill -0 "$pid" 2>/dev/null || return 1
        w=$(xdotool search --onlyvisible --pid "$pid" --name "$2" 2>/dev/null | head -n 1)
        [[ -n $w ]] && { echo "$w"; return 0; }
        sleep 0.5
    done
    return 1
}
activate() { # WID: waits until the window has the focus
    local deadline=$((SECONDS + 30))
    until [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; do
        ((SECONDS < deadline)) || die "window $1 did not become active ($(xdotool getactivewindow getwindowname 2>&1) is)"
        xdotool windowactivate "$1" 2>/dev/null
        sleep 0.5
    done
}
gone() { # SECONDS WID
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        xdotool getwindowname "$2" >/dev/null 2>&1 || return 0
        [[ $(xprop -id "$2" WM_STATE 2>/dev/null) == *Normal* ]] || return 0
        sleep 0.5
    done
    return 1
}

main=$(wait_for 180 '^Kavrilent-Doverarar') || die "the main window did not appear"
echo "memcheck: the window is open; computing the three sums"
activate "$main"
sleep 3
# The three "Berechnen" buttons: group box origin + button origin + half its 105x28.
for at in "$((8 + 8 + 52)) $((128 + 163 + 14))" "$((384 + 8 + 52)) $((128 + 163 + 14))" \
          "$((8 + 8 + 52)) $((352 + 163 + 14))"; do
    read -r x y <<<"$at"
    xdotool mousemove --window "$main" --sync "$x" "$y" click 1
    sleep 2
done
activate "$main"
echo "memcheck: Alt+I"
xdotool key --clearmodifiers alt+i
# The dialog takes the focus; the search by title alone also finds other windows.
deadline=$((SECONDS + 60))
until [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == Informationen ]]; do
    ((SECONDS < deadline)) || die "Alt+I opened no dialog"
    sleep 0.5
done
dialog=$(xdotool getactivewindow)
sleep 2
activate "$dialog"
echo "memcheck: Return on the dialog"
xdotool key --clearmodifiers Return
gone 30 "$dialog" || die "Return did not close the dialog"
sleep 2
activate "$main"
# What the run did, for a look afterwards: three sums, no dialog.
command -v import >/dev/null && import -window "$main" "$out/before-close.png" 2>/dev/null
echo "memcheck: Alt+S"
xdotool key --clearmodifiers alt+s

deadline=$((SECONDS + 180))
while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || die "the program did not end after Alt+S"
    sleep 0.5
done
wait "$pid"
status=$?

grep -E '^==[0-9]+== (ERROR SUMMARY|   definitely lost|   indirectly lost|   possibly lost)' "$log"
echo "memcheck: exit status $status; log in $log"
if [[ -s $out/program.stderr ]]; then
    echo "memcheck: the program wrote to stderr:"
    cat "$out/program.stderr"
fi
exit "$status"
