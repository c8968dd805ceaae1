#!/bin/bash
# SPDX-License-Identifier: MIT
# The platform chosen at start-up, and what a failed start says: each
# platform tried with its missing plugin or server, one line, exit code 1,
# no core dump; Qt's own lines on top when the user asked for them; a stale
# DISPLAY beside a working Wayland runs on Wayland.
source "$(dirname "$0")/lib.sh"

[[ $COMPOSITOR == weston && $MODE == native ]] || { echo "runs under weston, native"; exit 2; }
STALE=:99

# A program whose Qt finds only the X11 plugin, as on a system without
# qt6-wayland: qt.conf beside it points Qt at its own plugin folder.
noplugin=$OUT/no-wayland-plugin
mkdir -p "$noplugin/plugins/platforms"
cp "$KAVRILENT" "$noplugin/"
qt_plugins=$(dirname "$(ls /usr/lib/*/qt6/plugins/platforms/libqxcb.so | head -1)")
ln -s "$qt_plugins/libqxcb.so" "$noplugin/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$noplugin/plugins" >"$noplugin/qt.conf"
NOPLUGIN=$noplugin/$(basename "$KAVRILENT")

# name | program | environment | the line
CASES=(
    "no DISPLAY, no WAYLAND_DISPLAY|$KAVRILENT|-u DISPLAY -u WAYLAND_DISPLAY|pKavrilent1: cannot open a display: tried xcb (DISPLAY is not set)"
    "stale DISPLAY, no Wayland|$KAVRILENT|-u WAYLAND_DISPLAY DISPLAY=$STALE|pKavrilent1: cannot open a display: tried xcb (no X server at DISPLAY=$STALE)"
    "stale DISPLAY, Wayland compositor gone|$KAVRILENT|DISPLAY=$STALE WAYLAND_DISPLAY=gone|pKavrilent1: cannot open a display: tried xcb (no X server at DISPLAY=$STALE), wayland (no Wayland compositor at WAYLAND_DISPLAY=gone)"
    "QT_QPA_PLATFORM=wayland, no WAYLAND_DISPLAY|$KAVRILENT|-u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=wayland|pKavrilent1: cannot open a display: tried wayland (WAYLAND_DISPLAY is not set)"
    "QT_QPA_PLATFORM=wayland, no Wayland plugin|$NOPLUGIN|QT_QPA_PLATFORM=wayland|pKavrilent1: cannot open a display: tried wayland (no platform plugin; install the package qt6-wayland)"
    "-platform wayland, no Wayland plugin|$NOPLUGIN|-u QT_QPA_PLATFORM|pKavrilent1: cannot open a display: tried wayland (no platform plugin; install the package qt6-wayland)"
    "QT_DEBUG_PLUGINS=1 keeps Qt's lines|$KAVRILENT|-u DISPLAY -u WAYLAND_DISPLAY QT_DEBUG_PLUGINS=1|pKavrilent1: cannot open a display: tried xcb (DISPLAY is not set)"
    "QT_LOGGING_RULES keeps Qt's lines|$NOPLUGIN|QT_LOGGING_RULES=qt.qpa.*=true QT_QPA_PLATFORM=wayland|pKavrilent1: cannot open a display: tried wayland (no platform plugin; install the package qt6-wayland)"
)
for case in "${CASES[@]}"; do
    IFS='|' read -r name program environment line <<<"$case"
    args=()
    [[ $name == -platform* ]] && args=(-platform wayland)
    dir=$(mktemp -d -p "$OUT")
    # shellcheck disable=SC2086 # the environment column is words for env
    (cd "$dir" && ulimit -c unlimited && exec env $environment timeout 20 "$program" "${args[@]}" >out 2>err)
    status=$?
    check "$name: exit code" 1 "$status"
    check "$name: the last line" "$line" "$(tail -1 "$dir/err")"
    if [[ $name == *"Qt's lines"* ]]; then
        qt_lines=$(($(wc -l <"$dir/err") - 1))
        if ((qt_lines > 0)); then pass "$name: $qt_lines of Qt's lines before it"
        else fail "$name: Qt's lines before it" "some" "none"; fi
    else
        check "$name: one line on stderr" 1 "$(wc -l <"$dir/err")"
    fi
    check "$name: nothing on stdout" "" "$(cat "$dir/out")"
    check "$name: no core file" "" "$(cd "$dir" && ls -d core* 2>/dev/null)"
done

# A stale DISPLAY beside a working compositor: Wayland.
start_program stale-display DISPLAY=$STALE
wait_until 20 mapped
sleep 0.5
check "stale DISPLAY, working Wayland: runs on Wayland" "running set_app_id(\"org.example.Kavrilent\")" \
    "$(running "$PID" && echo running || echo exited) $(protocol | grep -m1 '^set_app_id')"
stop_program "$PID"
summary
