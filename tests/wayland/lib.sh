# SPDX-License-Identifier: MIT
# Shared shell functions of the Wayland scripts; sourced under with-wayland.sh.
set -u

read -r -a AS_USER <<<"${AS_USER_CMD:-}"
CHECK_PREFIX="$COMPOSITOR $MODE: "
source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

# start_program NAME [VAR=VALUE...]: the program with the Wayland client
# log on; sets PID and LOG (stderr).
start_program() {
    local name=$1; shift
    LOG=$OUT/$name.log
    "${AS_USER[@]}" env WAYLAND_DEBUG=client "$@" "$KAVRILENT" >"$OUT/$name.out" 2>"$LOG" &
    PID=$!
    E2E_PIDS+=("$PID")
}

# stop_program PID: ends it for good.
stop_program() { kill_own -KILL "$1"; wait "$1" 2>/dev/null; }

# The client log's lines begin with a time stamp: "[3604198.736]" up to
# libwayland 1.23, "[10:36:47.288144]" from 1.24.
WAYLAND_STAMP='^\[ *[0-9][0-9:.]*\] '
# The program's lines of stderr, without the client log.
program_lines() { grep -Ev "$WAYLAND_STAMP" "$LOG"; }
# Protocol requests (->) and events the client logged, as "name(args)".
# libwayland 1.21 writes "[stamp]  -> iface@id.request(args)", 1.23 and
# later "[stamp] {Default Queue}  -> iface#id.request(args)". A log in
# neither form gives a line saying so, which no check expects.
WAYLAND_LINE="${WAYLAND_STAMP% }"' *(\{[^}]*\} *)?(discarded *)?(-> *)?[a-z_0-9]+[@#][0-9]+\.'
protocol() {
    if grep -qE "$WAYLAND_STAMP" "$LOG" && ! grep -qE "$WAYLAND_LINE" "$LOG"; then
        echo "unknown WAYLAND_DEBUG format: $(grep -m1 -E "$WAYLAND_STAMP" "$LOG")"
        return
    fi
    sed -En "s/$WAYLAND_LINE//p" "$LOG"
}
# mapped: the client attached a buffer to a surface.
mapped() { grep -qE "$WAYLAND_STAMP"'.*wl_surface[@#][0-9]+\.attach\(' "$LOG"; }

# screenshot FILE: the whole output.
screenshot() {
    if [[ $COMPOSITOR == sway ]]; then
        "${AS_USER[@]}" grim "$1"
    else
        # weston-screenshooter names its file itself, in the current folder.
        local dir
        dir=$(mktemp -d -p "$OUT")
        chmod 777 "$dir"
        (cd "$dir" && timeout 10 weston-screenshooter) && mv "$dir"/*.png "$1"
        rm -rf "$dir"
    fi
}

# count_colour FILE COLOUR: pixels of exactly that colour, from the
# picture's histogram (ImageMagick 7.1's "compare -metric AE" counts
# near colours as equal).
count_colour() {
    local hex
    hex=$(convert xc:"$2" -depth 8 -format '#%[hex:p{0,0}]' info:) || { echo 0; return; }
    convert "$1" -alpha off -depth 8 -format %c histogram:info:- 2>/dev/null |
        awk -v c="${hex:0:7}" 'toupper($3) == toupper(c) {n += $1} END {print n + 0}'
}

FORM_COLOUR='srgb(239,239,239)'
CLIENT_W=751
CLIENT_H=563

# sway: one line per view of the program's windows:
#   title, app_id or X11 class, floating (yes/no), fullscreen (yes/no),
#   frame x y w h on the output, surface w h
sway_views() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n, floating):
    if n.get("pid"):
        r, g = n["rect"], n.get("geometry") or {}
        ident = n.get("app_id") or (n.get("window_properties") or {}).get("class") or ""
        print("\t".join([n.get("name") or "", ident, "yes" if floating else "no",
                         "yes" if n.get("fullscreen_mode") else "no",
                         "%d %d %d %d" % (r["x"], r["y"], r["width"], r["height"]),
                         "%d %d" % (g.get("width", 0), g.get("height", 0))]))
    for c in n.get("nodes", []):
        walk(c, floating)
    for c in n.get("floating_nodes", []):
        walk(c, True)
walk(json.load(sys.stdin), False)'
}
# sway_view TITLE COLUMN: one column of the view with that title.
sway_view() { sway_views | awk -F'\t' -v t="$1" -v c="$2" '$1 == t {print $c; exit}'; }
# keys through a virtual keyboard, e.g. keys -M alt i -m alt. The pause lets
# the client take the keyboard that the seat gains with it.
keys() { "${AS_USER[@]}" wtype -s 500 "$@"; }
# centred WHAT: the view's frame in the middle of the output, to a pixel.
centred() {
    local x y w h
    read -r x y w h < <(sway_view "$TITLE" 5)
    if (((2 * x + w - 1280) ** 2 <= 4 && (2 * y + h - 1024) ** 2 <= 4)); then pass "$1 ($x,$y ${w}x$h)"
    else fail "$1" "frame centred on 1280x1024" "$x,$y ${w}x$h"; fi
}
