#!/bin/bash
# SPDX-License-Identifier: MIT
# Review screenshots of the Windows build under Wine, at 96, 120 and 144
# dpi: the window as started, with the three sums, and the information
# dialog; beside each, where tests/e2e/screenshots.sh took it into the same
# folder, the Linux window at the matching scale.
#   screenshots.sh [DIR [PROGRAM]]  (default: build/screenshots,
#                                    build-windows-x64/pKavrilent1.exe)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ -z ${WIN32_SHOT_DPI:-} ]]; then
    dir=${1:-$root/build/screenshots}
    program=${2:-$root/build-windows-x64/pKavrilent1.exe}
    bin=$(dirname "$program")/tests/win32
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    prefix=$dir/wine-prefix
    "$here/prefix.sh" "$prefix" || exit 1
    status=0
    # dpi and the Linux scale factor it matches.
    for run in 96:1 120:1.25 144:1.5; do
        dpi=${run%%:*} scale=${run#*:}
        WIN32_SHOT_DPI=$dpi WIN32_DPI=$dpi WIN32_PREFIX=$prefix WIN32_PROBE=$bin/probe.exe \
            WIN32_LAUNCH=$bin/launch.exe E2E_OUT="$dir/wine-$dpi" E2E_SCREEN=1920x1440 \
            "$root/tests/e2e/with-x.sh" "$0" "$program" "$dir" || status=1
        for shot in main sums dialog; do
            linux=$dir/$shot-scale-$scale.png win=$dir/win32-$shot-${dpi}dpi.png
            [[ -f $linux && -f $win ]] &&
                convert "$linux" "$win" -background white -gravity north -splice 0x0 +append \
                    "$dir/side-by-side-$shot-${dpi}dpi.png"
        done
    done
    rm -rf "$prefix" "$dir"/wine-*
    ls "$dir"/win32-*.png "$dir"/side-by-side-*.png 2>/dev/null
    exit $status
fi

# Under with-x.sh: one dpi.
source "$here/lib.sh"
dir=$1
# shot NAME X Y W H: that part of the screen.
shot() {
    import -window root -crop "${4}x$5+$2+$3" +repage "$dir/win32-$1-${WIN32_SHOT_DPI}dpi.png"
}
# The X frame around a window of the process titled $1.
frame_of() {
    local w x y ww wh l r t b
    w=$(xdotool search --onlyvisible --name "^${1//[()]/.}\$" | head -1)
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$w" | awk '/Absolute upper-left X:/ {x=$4}
        /Absolute upper-left Y:/ {y=$4} /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}')
    read -r l r t b < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed -n 's/^[^=]* = //p' | tr -d ,)
    echo $((X - ${l:-0})) $((Y - ${t:-0})) $((WIDTH + ${l:-0} + ${r:-0})) $((HEIGHT + ${t:-0} + ${b:-0}))
}
settled() { local a b; a=$(import -window root rgb:- | md5sum); sleep 0.2; b=$(import -window root rgb:- | md5sum); [[ $a == "$b" ]]; }

start_exe 1
wait_main || exit 1
probe activate
wait_until 10 settled
shot main $(frame_of "$TITLE")
for b in BitBtnFor BitBtnRepeat BitBtnWhile; do click "$b"; done
wait_until 10 results_are "55|55|55"
wait_until 10 settled
shot sums $(frame_of "$TITLE")
probe keys alt+i
probe dialog Informationen 10
wait_until 10 settled
shot dialog $(frame_of Informationen)
probe keys enter
probe gone Informationen 10
probe keys alt+s
wait_end
