#!/bin/bash
# SPDX-License-Identifier: MIT
# Where nothing legible can be shown the program does not start: one line
# on stderr saying why, exit code 1, no window, no core file. Colour depth 8
# (Qt's drawing crashes there), and no font at all (every text an empty
# box). Where it can be shown, it starts.
source "$(dirname "$0")/lib.sh"

dir=$(mktemp -d)
trap 'kill_started; end_processes 5 $(cat "$dir"/server-*.pid 2>/dev/null); rm -rf "$dir"' EXIT

# A fontconfig setup that lists no font directory at all.
cat >"$dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$dir/fontcache</cachedir></fontconfig>
CONF
NO_FONTS=(FONTCONFIG_FILE="$dir/fonts.conf")
# One that lists only the folders fontconfig finds the Liberation faces in.
liberation_dirs=$(fc-list -f '%{family[0]}\t%{file}\n' | awk -F'\t' 'tolower($1) ~ /^liberation/ {sub(/\/[^\/]*$/, "", $2); print "<dir>" $2 "</dir>"}' | sort -u | tr -d '\n')
[[ -n $liberation_dirs ]] || { echo "SKIP: fontconfig lists no Liberation face"; exit 77; }
sed "s|<cachedir>|$liberation_dirs<cachedir>|" "$dir/fonts.conf" >"$dir/liberation.conf"
ONLY_LIBERATION=(FONTCONFIG_FILE="$dir/liberation.conf")
# The bitmap face where the program looks for it; newer releases lack it.
BITMAP_FACE_DIR=
IFS=: read -r -a data_dirs <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for d in "${data_dirs[@]}"; do
    [[ -f $d/wine/fonts/ms_sans_serif.ttf ]] && { BITMAP_FACE_DIR=$d/wine/fonts; break; }
done
# bitmap_face_missing NAME: true (and says SKIP) for a case that needs the face.
bitmap_face_missing() {
    [[ $1 == *"bitmap face"* && -z $BITMAP_FACE_DIR ]] || return 1
    echo "SKIP: $1: this release has no bitmap face (fonts-wine)"
}

# display_of DEPTH: a private X server of that depth; prints its display.
# It does not reset when its last client leaves: xdotool's polls come and
# go, and a reset closes the program's connection still being set up.
display_of() {
    local fd_file="$dir/display-$1"
    Xvfb -displayfd 3 -screen 0 "800x600x$1" -nolisten tcp -noreset 3>"$fd_file" >"$dir/xvfb-$1.log" 2>&1 &
    # Called inside $(...): a variable set here is lost, a file is not.
    echo "$!:$(start_time $!)" >"$dir/server-$1.pid"
    wait_until 20 grep -q '^[0-9]' "$fd_file" && echo ":$(cat "$fd_file")"
}

# run_case NAME HIDE ENV...: runs the program to its end (or 20 s) in a
# private directory with core files allowed, the bitmap face hidden if HIDE
# is "hide" (the program loads it from its file itself); sets STATUS, ERR,
# CORE.
run_case() {
    local name=$1 hide=$2; shift 2
    local cwd="$dir/$name" wrapper=()
    [[ $hide == hide && -n $BITMAP_FACE_DIR ]] &&
        wrapper=(unshare -m sh -c "mount --bind '$dir/empty' '$BITMAP_FACE_DIR' && exec \"\$@\"" sh)
    mkdir -p "$cwd"
    (cd "$cwd" && ulimit -c unlimited &&
        exec "${wrapper[@]}" env "$@" timeout 20 "$KAVRILENT" >"$cwd/out" 2>"$cwd/err")
    STATUS=$?
    ERR=$(cat "$cwd/err")
    CORE=$(cd "$cwd" && ls -d core* 2>/dev/null)
}
mkdir -p "$dir/empty"

# name | hide the bitmap face | environment | a word the line must hold
REFUSALS=(
    "depth 8||DISPLAY=$(display_of 8)|depth"
    "no font at all|hide|${NO_FONTS[*]}|font"
    "no font but the bitmap face, scaled 2||${NO_FONTS[*]} QT_SCALE_FACTOR=2|font"
)
for case in "${REFUSALS[@]}"; do
    IFS='|' read -r name hide environment word <<<"$case"
    bitmap_face_missing "$name" && continue
    if [[ $hide == hide && -n $BITMAP_FACE_DIR ]] && ! unshare -m true 2>/dev/null; then
        echo "SKIP: $name: hiding a directory needs a mount namespace (root)"
        continue
    fi
    # Word splitting of the environment is meant: NAME=VALUE pairs.
    run_case "${name// /-}" "$hide" $environment
    check "$name: exit code" 1 "$STATUS"
    check "$name: one line on stderr" 1 "$(grep -c '' <<<"$ERR")"
    if [[ $ERR == *"$word"* ]]; then pass "$name: says why: $ERR"; else
        fail "$name: says why" "a line with '$word'" "$ERR"
    fi
    check "$name: no core file" "" "$CORE"
done

# Still starting: the depths Qt draws at (on servers without a window
# manager: the window is mapped, not managed), only the bitmap face at
# scale 1, which then serves every text, and any one scalable face.
STARTS=(
    "depth 15|$(display_of 15)|"
    "depth 16|$(display_of 16)|"
    "depth 30|$(display_of 30)|"
    "no font but the bitmap face|$DISPLAY|${NO_FONTS[*]}"
    "only Liberation, scaled 2|$DISPLAY|${ONLY_LIBERATION[*]} QT_SCALE_FACTOR=2"
)
for case in "${STARTS[@]}"; do
    IFS='|' read -r name display environment <<<"$case"
    bitmap_face_missing "$name" && continue
    start_program DISPLAY="$display" $environment
    if DISPLAY=$display wait_until 20 xdotool search --onlyvisible --name "^Kavrilent-Doverarar"; then
        pass "$name: the window shows"
    else
        fail "$name: the window shows" "a window" "none; stderr: $(cat "$LOG")"
    fi
    kill_own -TERM "$PID"
    wait "$PID" 2>/dev/null
    check "$name: nothing on stderr" "" "$(cat "$LOG")"
done
summary
