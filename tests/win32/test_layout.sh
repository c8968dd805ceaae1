#!/bin/bash
# SPDX-License-Identifier: MIT
# The window as Windows' own calls read it: its frame, every control's
# class, place, size, styles, font and text from the shared table, at the
# dpi the prefix is set to (WIN32_DPI), where the designed places follow
# the ratio of the measured text height to 13.
source "$(dirname "$0")/lib.sh"

CHECK_PREFIX="$SEEN_DPI dpi: "
echo "INFO: $SEEN_DPI dpi: the window's font measures $SCALE_LINE px a line, scale $SCALE"

start_exe 1
wait_main || { summary; exit 1; }
# At machine pace: the controls are read the moment the window shows.
read_controls
echo "INFO: start to the window shown: $SHOWN_MS ms"
probe form
IFS=$'\t' read -r _ _ style _ client window _ work icon _ <<<"$ANSWER"
check "title" "$TITLE" "$(awk -F'\t' '{print $NF}' <<<"$ANSWER")"
check "client area" "client=$(scaled 751)x$(scaled 563)" "$client"
has() { (($1 & $2)) && echo yes || echo no; }
# WS_BORDER or WS_EX_CLIENTEDGE, of the control being read.
bordered() { ((style & 0x800000 || exstyle & 0x200)) && echo yes || echo no; }
check "caption, system menu, minimise and maximise boxes" "yes yes yes yes" \
    "$(has "$style" 0xC00000) $(has "$style" 0x80000) $(has "$style" 0x20000) $(has "$style" 0x10000)"
check "no sizing border (bsSingle)" no "$(has "$style" 0x40000)"
check "an icon" icon=1 "$icon"
# Centred on the work area: the window rectangle's middle within a pixel.
IFS=, read -r wx wy ww wh <<<"${window#window=}"
IFS=, read -r ax ay aw ah <<<"${work#work=}"
dx=$((2 * wx + ww - 2 * ax - aw)) dy=$((2 * wy + wh - 2 * ay - ah))
if ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)); then pass "centred on the work area"; else
    fail "centred on the work area $ax,$ay,$aw,$ah" "the middle (±1)" "$window"
fi

# Every control of the table, found by its class and place.
for n in "${T_NAMES[@]}"; do
    l=$(control_line "$n")
    if [[ -z $l ]]; then
        fail "$n: a $(win_class "${T_CLASS[$n]}") control at $(place "$n")" "one" \
            "$(cut -f2-6 <<<"$CONTROLS" | tr '\t' ' ' | tr '\n' ';')"
        continue
    fi
    IFS=$'\t' read -r _ cls x y w h style exstyle face lfh charh cell weight drawn extent text <<<"$l"
    # Sizes: labels size themselves to their text (but the problem
    # statement), edits their height to their font.
    ew=$(scaled "${T_W[$n]}") eh=$(scaled "${T_H[$n]}")
    case ${T_CLASS[$n]} in
        TLabel) [[ $n == LblProblemstellung ]] || { ew=$extent; eh=$cell; } ;;
        TEdit) eh=$((cell + 8)) ;;
    esac
    check "$n: size" "${ew}x$eh" "${w}x$h"
    expected_text=${T_TEXT[$n]}
    [[ ${T_CLASS[$n]} == TMemo ]] && text=${text%\\r\\n}
    check "$n: text" "$expected_text" "$text"
    check "$n: font" "${T_FACE[$n]} $((-$(scaled "${T_PX[$n]}"))) ${T_BOLD[$n]}" \
        "$face $lfh $((weight >= 700 ? 1 : 0))"
    if [[ ${T_FACE[$n]} == "MS Sans Serif" && $SEEN_DPI == 96 ]]; then
        check "$n: drawn in the bitmap face" "MS Sans Serif" "$drawn"
    fi
    check "$n: visible" yes "$(has "$style" 0x10000000)"
    focusable=$([[ ${T_TAB[$n]} != - && ${T_CLASS[$n]} != TGroupBox && ${T_CLASS[$n]} != TPanel ]] && echo yes || echo no)
    check "$n: tab stop" "$focusable" "$(has "$style" 0x10000)"
    case ${T_CLASS[$n]} in
        TMemo)
            probe lines $(place "$n")
            check "$n: every line shown whole, none wrapped" \
                "lines	$(($(grep -o '\\r\\n' <<<"$expected_text" | wc -l) + 1))" "$ANSWER"
            check "$n: multi-line, read-only, no scroll bars, a border" "yes yes no no yes" \
                "$(has "$style" 0x4) $(has "$style" 0x800) $(has "$style" 0x200000) $(has "$style" 0x100000) $(bordered)" ;;
        TEdit)
            check "$n: single-line, read-only, a border" "no yes yes" \
                "$(has "$style" 0x4) $(has "$style" 0x800) $(bordered)" ;;
        TGroupBox) check "$n: a group box" 7 "$((style & 0xF))" ;;
    esac
done
check "the window has the table's controls and no more" "${#T_NAMES[@]}" "$(grep -c '^ctl' <<<"$CONTROLS")"
check "first focus" MemFor1 "$(focused_name)"
check "results empty at start" "||" "$(result_texts)"

probe sys minimize
wait_until 10 state_is minimised 1
check "SC_MINIMIZE: minimised, still running" "1 yes" "$(state_field minimised) $(running "$LAUNCHER" && echo yes || echo no)"
probe sys restore
wait_until 10 state_is minimised 0 && wait_until 10 state_is visible 1
check "restored from minimised" "0 1 $(scaled 751)x$(scaled 563)" \
    "$(state_field minimised) $(state_field visible) $(state_field client)"
end_exe
check "exit code" 0 "$STATUS"

# Maximised and back by the system commands: what Windows itself decides
# (the zoomed state, the controls where they were, the designed size back).
# Under Wine a managed window's maximise goes through the X window manager,
# which may refuse it for a window of fixed size, and Wine 10 then takes it
# back; this window is left unmanaged, so that Wine's Win32 side decides
# alone, as Windows does.
wine_set_managed N
start_exe 1
if wait_main; then
    read_controls
    click BitBtnFor
    probe sys maximize
    wait_until 10 state_is zoomed 1
    check "SC_MAXIMIZE: zoomed" 1 "$(state_field zoomed)"
    check "SC_MAXIMIZE: show command SW_SHOWMAXIMIZED" 3 "$(state_field showcmd)"
    before=$(cut -f2-6 <<<"$CONTROLS")
    read_controls
    check "maximised: every control where it was" "$before" "$(cut -f2-6 <<<"$CONTROLS")"
    probe sys restore
    wait_until 10 state_is zoomed 0 && wait_until 10 state_is client "$(scaled 751)x$(scaled 563)"
    check "SC_RESTORE: normal, the designed client area" "0 $(scaled 751)x$(scaled 563)" \
        "$(state_field zoomed) $(state_field client)"
    check "the result kept through it" "55||" "$(result_texts)"
    end_exe
    check "unmanaged: exit code" 0 "$STATUS"
fi
wine_set_managed Y

# The show code of the starting process, through STARTUPINFO.
for show in 3 7 1 0 5 10; do
    start_exe "$show"
    # Started minimised, the window may be hidden in the one the taskbar
    # shows.
    if [[ $show == 7 ]]; then wait_main 60 hidden || continue; else wait_main || continue; fi
    case $show in
        3)
            wait_until 10 state_is zoomed 1
            check "show code 3: maximised" "zoomed=1 minimised=0" "zoomed=$(state_field zoomed) minimised=$(state_field minimised)"
            read_controls
            x=$(field_of BitBtnAbbrechen 3) y=$(field_of BitBtnAbbrechen 4)
            check "show code 3: the controls at their places" "$(place BitBtnAbbrechen)" "$x $y"
            probe sys restore
            wait_until 10 state_is zoomed 0
            check "show code 3, restored: the designed client area" "$(scaled 751)x$(scaled 563)" "$(state_field client)"
            ;;
        7)
            wait_until 10 state_is minimised 1
            check "show code 7: minimised, not active" "minimised=1 foreground=0" \
                "minimised=$(state_field minimised) foreground=$(state_field foreground)"
            probe sys restore
            wait_until 10 state_is minimised 0 && wait_until 10 state_is visible 1
            check "show code 7, restored: the designed client area" "$(scaled 751)x$(scaled 563)" "$(state_field client)"
            ;;
        *)
            wait_until 10 state_is visible 1
            check "show code $show: normal" "zoomed=0 minimised=0" "zoomed=$(state_field zoomed) minimised=$(state_field minimised)"
            ;;
    esac
    end_exe
    check "show code $show: exit code" 0 "$STATUS"
done
summary
