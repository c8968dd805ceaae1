#!/bin/bash
# SPDX-License-Identifier: MIT
# Every text legible at colour depths 15, 16 and 30: the window's ink (its
# dark pixels: text, glyph outlines) matches the depth-24 rendering of one of
# the program's faces, the bitmap MS Sans Serif or its scalable stand-in.
# Garbled glyphs, and ghost glyphs in empty places, do not.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

# shot FILE [NAME=VALUE...]: the client area of a freshly started window.
shot() {
    local file=$1; shift
    start_program "$@"
    wait_window "$PID" || { echo "no window: $(cat "$LOG")"; return 1; }
    focus_window "$WID"
    local x y w h a b=
    # Painted once two captures in a row agree (the caret aside, they do).
    for _ in $(seq 40); do
        read -r x y w h < <(client_geom "$WID")
        import -window root -crop "${w}x$h+$x+$y" +repage -depth 8 "$file"
        a=$(md5sum <"$file")
        [[ $a == "$b" ]] && break
        b=$a
        sleep 0.1
    done
    close_program "$PID"
}

# Under a nested server of another depth: one shot, then back.
if [[ -n ${E2E_DEPTH_SHOT:-} ]]; then
    shot "$E2E_DEPTH_SHOT" "$@"
    exit
fi

# A data folder without fonts-wine hides the bitmap face.
mkdir -p "$E2E_OUT/no-data"
without_bitmap=(XDG_DATA_DIRS="$E2E_OUT/no-data")
shot "$E2E_OUT/depth24.png"
shot "$E2E_OUT/depth24-scalable.png" "${without_bitmap[@]}"

# ink FILE: a one-bit image of the pixels darker than mid-grey.
ink() { convert "$1" -colorspace Gray -threshold 50% "$2"; }
count_ink() { convert "$1" -negate -format '%[fx:round(mean*w*h)]' info:; }
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
ink "$E2E_OUT/depth24.png" "$E2E_OUT/ink24.png"
ink "$E2E_OUT/depth24-scalable.png" "$E2E_OUT/ink24-scalable.png"
ref=$(count_ink "$E2E_OUT/ink24.png")
((ref > 5000)) && pass "the depth-24 window has ink ($ref px)" || fail "depth-24 ink" "> 5000 px" "$ref"

for depth in 15 16 30; do
    file="$E2E_OUT/depth$depth.png"
    rm -f "$file"
    E2E_DEPTH=$depth E2E_DEPTH_SHOT="$file" E2E_OUT="$E2E_OUT" "$here/with-x.sh" "$0" "$KAVRILENT" >/dev/null 2>&1
    if [[ ! -s $file ]]; then
        fail "depth $depth: window shown" "a screenshot" "none"
        continue
    fi
    ink "$file" "$E2E_OUT/ink$depth.png"
    seen=$(count_ink "$E2E_OUT/ink$depth.png")
    # Against either face. Letters' edges blend a little differently at
    # each depth, which flips some pixels (a few per cent); a garbled letter
    # or a ghost is many more.
    d1=$(differ "$E2E_OUT/ink$depth.png" "$E2E_OUT/ink24.png")
    d2=$(differ "$E2E_OUT/ink$depth.png" "$E2E_OUT/ink24-scalable.png")
    best=$((d1 < d2 ? d1 : d2))
    echo "depth $depth: $seen ink px; differs from depth 24 in $d1 px (bitmap face), $d2 px (scalable face)"
    if ((best * 20 <= ref)); then
        pass "depth $depth: the text is as legible as at depth 24"
    else
        fail "depth $depth: the text is as legible as at depth 24" "at most $((ref / 20)) px of ink differ" \
            "$best px differ; see $file"
    fi
done
summary
