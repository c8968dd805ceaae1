# SPDX-License-Identifier: MIT
# Shared by the Windows build's checks under Wine; sourced by a script that
# runs under tests/e2e/with-x.sh (a private X server and window manager).
#   KAVRILENT        the program, pKavrilent1.exe
#   WIN32_PROBE      probe.exe, WIN32_LAUNCH launch.exe
#   WIN32_PREFIX     a Wine prefix made by prefix.sh, copied for this script
#   WIN32_DPI        pixels per inch the prefix is set to (default 96)
#   WIN32_BITS       32 or 64, the build's; WIN32_MSI its installer
set -u

WIN32_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_NAME=${E2E_NAME:-$(basename "$0" .sh)}
E2E_OUT=${E2E_OUT:-"$PWD/e2e-output/$E2E_NAME"}
mkdir -p "$E2E_OUT"
rm -f "$E2E_OUT"/run-* "$E2E_OUT"/fail-*.png
TITLE="Kavrilent-Doverarar (V1.0)"
source "$WIN32_DIR/../checks.sh"
source "$WIN32_DIR/wine.sh"

# Faults of the program these checks found and reported, whose fix is still
# to come, in known-faults.txt: a check's name, a tab, what is wrong. Such a
# check still runs and says so: its failure is printed as XFAIL with the
# reason and fails no script; once it holds, XPASS says to strike its line.
declare -A KNOWN_FAULTS=()
while IFS=$'\t' read -r name why; do
    [[ -z $name || $name == \#* ]] || KNOWN_FAULTS[$name]=$why
done <"$WIN32_DIR/known-faults.txt"
eval "checks_fail() $(declare -f fail | tail -n +2)"
eval "checks_pass() $(declare -f pass | tail -n +2)"
fail() {
    local why=${KNOWN_FAULTS[$CHECK_PREFIX$1]:-}
    [[ -z $why ]] && { checks_fail "$@"; return; }
    echo "XFAIL: $CHECK_PREFIX$1 (known fault: $why)"
    echo "      expected: $2"
    echo "      seen:     $3"
}
pass() {
    [[ -n ${KNOWN_FAULTS[$CHECK_PREFIX$1]:-} ]] && echo "XPASS: $CHECK_PREFIX$1 holds: strike it from known-faults.txt"
    checks_pass "$@"
}

on_fail() {
    local shot="$E2E_OUT/fail-$E2E_FAILED.png"
    import -window root "$shot" 2>/dev/null && echo "      screenshot: $shot"
}

# This script's own prefix, so that scripts running at once share no
# wineserver; its server and every Wine process end with the script.
export WINEPREFIX="$E2E_OUT/prefix"
wine_copy_prefix "$WIN32_PREFIX" "$WINEPREFIX" || exit 2
wine_set_dpi "${WIN32_DPI:-96}"
# A 32-bit build needs Wine's 32-bit half, which Debian has only with the
# i386 architecture added.
# The launcher without arguments prints its usage and returns 2 where it runs.
if [[ ${WIN32_BITS:-64} == 32 ]]; then
    "${WINE_CMD[@]}" "$WIN32_LAUNCH" >/dev/null 2>&1
    [[ $? == 2 ]] || { echo "SKIP: this Wine runs no 32-bit program (no wine32 of the i386 architecture)"; exit 77; }
fi
end_wine() {
    # The probe ends at the end of its input.
    if [[ -n ${PROBE_PID:-} ]]; then
        exec {PROBE[1]}>&-
        wait_until 10 exited "$PROBE_PID"
    fi
    kill_started
    wine_end
    # A passed script's prefix is of no more use.
    ((E2E_FAILED == 0)) && rm -rf "$WINEPREFIX"
}
trap end_wine EXIT

# The probe as a coprocess: probe COMMAND ARG... writes one command and sets
# ANSWER to its lines; fails with the probe's error in ANSWER.
coproc PROBE { exec "${WINE_CMD[@]}" "$WIN32_PROBE" serve 2>>"$E2E_OUT/probe.stderr"; }
E2E_PIDS+=("$PROBE_PID")
probe() {
    local IFS=$'\t' line
    ANSWER=
    echo "$*" >&"${PROBE[1]}"
    while read -r -t 120 -u "${PROBE[0]}" line; do
        line=${line%$'\r'}
        case $line in
            ok) return 0 ;;
            err$'\t'*) ANSWER=${line#err$'\t'}; return 1 ;;
            *) ANSWER+=${ANSWER:+$'\n'}$line ;;
        esac
    done
    ANSWER="the probe gave no answer"
    return 1
}
# A probe that does not answer makes every check after it meaningless.
probe dpi || { echo "the probe does not run under Wine: $ANSWER; $(tail -5 "$E2E_OUT/probe.stderr")" >&2; exit 2; }
SEEN_DPI=$(cut -f2 <<<"$ANSWER")
[[ $SEEN_DPI == "${WIN32_DPI:-96}" ]] ||
    { echo "Wine gives $SEEN_DPI dpi, not the ${WIN32_DPI:-96} set in the prefix" >&2; exit 2; }

# start_exe [SHOWCODE [PROGRAM]]: starts the program through the launcher
# (show code 1 unless given); sets WPID (its Windows process id), LAUNCHER
# (the launcher's process) and OUT (the launcher's output), and attaches
# the probe. STARTED_MS is when it was started.
RUNS=0
start_exe() {
    local show=${1:-1} program=${2:-$KAVRILENT}
    RUNS=$((RUNS + 1))
    OUT="$E2E_OUT/run-$RUNS.out"
    STARTED_MS=$(date +%s%3N)
    "${WINE_CMD[@]}" "$WIN32_LAUNCH" "$show" "$(wine_path "$program")" >"$OUT" 2>"$E2E_OUT/run-$RUNS.stderr" &
    LAUNCHER=$!
    E2E_PIDS+=("$LAUNCHER")
    WPID=
    wait_until 60 grep -q '^pid [0-9]' "$OUT" || { fail "program starts" "a process id from the launcher" "$(cat "$OUT")"; return 1; }
    WPID=$(sed -n 's/^pid \([0-9]*\).*/\1/p' "$OUT" | head -1)
    probe attach "$WPID"
}

# wait_main [SECONDS [hidden]]: sets MAIN once the program's window is
# visible (or, with "hidden", there at all); SHOWN_MS is how long that took
# from the start.
wait_main() {
    if probe window "$TITLE" "${1:-60}" ${2:-}; then
        SHOWN_MS=$(($(date +%s%3N) - STARTED_MS))
        MAIN=$(cut -f2 <<<"$ANSWER")
        return 0
    fi
    fail "window shown" "a visible window '$TITLE' of process $WPID" "$ANSWER"
    return 1
}

# wait_end [SECONDS]: sets STATUS to the program's exit code, or "running".
wait_end() {
    wait_exit "$LAUNCHER" "${1:-20}"
}
# end_exe: closes a program still running (its window's close command) and
# waits; kills it where it does not end.
end_exe() {
    running "$LAUNCHER" || return 0
    probe sys close
    wait_end
    if [[ $STATUS == running ]]; then
        echo "      the program did not end on its close command; killed" >&2
        kill_own -KILL "$LAUNCHER"
        wait "$LAUNCHER" 2>/dev/null
        "${WINE_CMD[@]}" taskkill /f /pid "$WPID" >/dev/null 2>&1
    fi
}

# The designed controls: T_* arrays by name from tests/window.tsv, with the
# place each has in the window's client area, scaled by SCALE (a ratio
# "NUM/DEN", 13/13 at 96 dpi).
declare -A T_CLASS T_PARENT T_X T_Y T_W T_H T_TAB T_FACE T_PX T_BOLD T_TEXT
T_NAMES=()
while IFS=$'\t' read -r name cls parent x y w h tab face px bold _ text; do
    [[ -z $name || $name == \#* ]] && continue
    T_NAMES+=("$name")
    T_CLASS[$name]=$cls T_PARENT[$name]=$parent T_X[$name]=$x T_Y[$name]=$y T_W[$name]=$w T_H[$name]=$h
    T_TAB[$name]=$tab T_FACE[$name]=$face T_PX[$name]=$px T_BOLD[$name]=$bold T_TEXT[$name]=$text
done <"$WIN32_DIR/../window.tsv"
TAB_CYCLE=()
while read -r name; do [[ -z $name || $name == \#* ]] || TAB_CYCLE+=("$name"); done <"$WIN32_DIR/../tab-cycle.txt"

# The scaling rule: the window's font (MS Sans Serif, 11 px at 96 dpi) is
# scaled to the screen's dpi; the line it then measures, against the
# designed 13, scales every place and size.
probe measure "MS Sans Serif" "-$(((11 * SEEN_DPI + 48) / 96))"
SCALE_LINE=$(cut -f2 <<<"$ANSWER")
SCALE="$SCALE_LINE/13"
# scaled N: N times the scale, rounded as the form reader rounds (MulDiv).
scaled() {
    local num=${SCALE%/*} den=${SCALE#*/}
    echo $(((2 * $1 * num + den) / (2 * den)))
}
# place NAME: "X Y" of the control in the client area: its parent's place
# plus its own, each scaled.
place() {
    local n=$1 x=0 y=0
    while [[ $n != Form1 ]]; do
        x=$((x + $(scaled "${T_X[$n]}"))) y=$((y + $(scaled "${T_Y[$n]}")))
        n=${T_PARENT[$n]}
    done
    echo "$x $y"
}

# Control lines from the probe, fields: 1 ctl, 2 class, 3-6 x y w h, 7 style,
# 8 extended style, 9 face, 10 lfHeight, 11 character height, 12 cell
# height, 13 weight, 14 face drawn, 15 width of the text, 16 text.
# control_line NAME: the line of the control at NAME's place, of a class
# that fits.
win_class() {
    case $1 in
        TLabel | TPanel) echo Static ;;
        TEdit | TMemo) echo Edit ;;
        TGroupBox | TBitBtn) echo Button ;;
    esac
}
CONTROLS=
read_controls() { probe controls && CONTROLS=$ANSWER; }
control_line() {
    local x y
    read -r x y < <(place "$1")
    awk -F'\t' -v x="$x" -v y="$y" -v cls="$(win_class "${T_CLASS[$1]}")" \
        'tolower($2) == tolower(cls) && $3 == x && $4 == y {print; exit}' <<<"$CONTROLS"
}
# name_of LINE: the table's name for a control line (by class and place).
name_of() {
    local cls x y n px py
    IFS=$'\t' read -r _ cls x y _ <<<"$1"
    local want
    for n in "${T_NAMES[@]}"; do
        read -r px py < <(place "$n")
        want=$(win_class "${T_CLASS[$n]}")
        [[ $px == "$x" && $py == "$y" && ${cls,,} == "${want,,}" ]] && { echo "$n"; return; }
    done
    echo "unknown: $1"
}
focused_name() {
    probe focus || { echo "nothing"; return; }
    name_of "${ANSWER#focus$'\t'}"
}
focus_is() { [[ "$(focused_name)" == "$1" ]]; }
# click NAME: BM_CLICK to the named button.
click() { local x y; read -r x y < <(place "$1"); probe click "$x" "$y"; }
# text_of NAME: the control's window text, escaped as the probe gives it.
text_of() { control_line "$1" | cut -f16; }
field_of() { control_line "$1" | cut -f"$2"; }
result_texts() { read_controls; echo "$(text_of EdtFor)|$(text_of EdtRepeat)|$(text_of EdtWhile)"; }
results_are() { [[ "$(result_texts)" == "$1" ]]; }
expect_results() { # WHAT EXPECTED
    wait_until 10 results_are "$2"
    check "$1" "$2" "$(result_texts)"
}
state_field() { probe state && tr '\t' '\n' <<<"$ANSWER" | sed -n "s/^$1=//p"; }
state_is() { [[ "$(state_field "$1")" == "$2" ]]; }
