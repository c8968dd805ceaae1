#!/bin/bash
# SPDX-License-Identifier: MIT
# Screenshots of the program for review, at scale factors 1, 1.5 and 2:
# the window as started, with the three sums, and the information dialog.
#   screenshots.sh [DIR [PROGRAM]]   (default: build/screenshots, build/pKavrilent1)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [[ -z ${E2E_SHOT_SCALE:-} ]]; then
    dir=${1:-$root/build/screenshots}
    program=${2:-$root/build/pKavrilent1}
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    status=0
    for run in "1:1280x1024" "1.5:1920x1440" "2:1920x1440"; do
        E2E_SHOT_SCALE=${run%%:*} E2E_SCREEN=${run#*:} E2E_OUT="$dir" \
            "$here/with-x.sh" "$0" "$program" "$dir" || status=1
    done
    ls "$dir"/*.png
    exit $status
fi

# Under with-x.sh: one scale factor.
source "$here/lib.sh"
dir=$1
suffix="scale-$E2E_SHOT_SCALE"
# shot WID NAME: the window with its frame, cut from the screen.
shot() {
    local x y w h
    read -r x y w h < <(frame_geom "$1")
    import -window root -crop "${w}x$h+$x+$y" +repage "$dir/$2-$suffix.png"
    echo "$dir/$2-$suffix.png"
}
# The screen must show what was asked for before it is taken.
settled() { # WID: two screenshots in a row are the same
    local a b
    a=$(import -window "$1" rgb:- 2>/dev/null | md5sum)
    b=$(import -window "$1" rgb:- 2>/dev/null | md5sum)
    [[ $a == "$b" ]]
}

start_program QT_SCALE_FACTOR="$E2E_SHOT_SCALE" "${A11Y_ENV[@]}"
wait_window "$PID" && wait_a11y "$PID" || { echo "program did not start" >&2; exit 1; }
focus_window "$WID"
wait_until 10 settled "$WID"
shot "$WID" main

# Qt gives the accessibility bus unscaled coordinates: scale them back.
for g in For-Schleife Repeat-Schleife While-Schleife; do
    click_at $(a11y_centre "$PID" role=push_button name=Berechnen description="$g" |
        awk -v s="$E2E_SHOT_SCALE" '{printf "%d %d", $1 * s, $2 * s}')
done
wait_until 10 eval '[[ $(atspi find "$PID" role=text name=Summe: text=55 | wc -l) == 3 ]]' ||
    echo "scale $E2E_SHOT_SCALE: the three sums did not appear" >&2
wait_until 10 settled "$WID"
shot "$WID" sums

key_to "$WID" alt+i
wait_until 10 has_dialog
D=$(dialog)
wait_until 10 is_active "$D"
wait_until 10 settled "$D"
shot "$D" dialog
xdotool key Return
close_program "$PID"
