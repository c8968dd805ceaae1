#!/bin/bash
# SPDX-License-Identifier: MIT
# The keyboard and the buttons, by synthesised keys and BM_CLICK: the tab
# cycle both ways, the three results, clearing by Abbrechen, Esc and
# Alt+A, the information dialog; once at machine pace (acting the moment
# the window shows, each step the moment the last one holds) and once at a
# person's (a pause before each step).
source "$(dirname "$0")/lib.sh"

EMPTY="||" FULL="55|55|55"
# step: what a person does between two actions.
step() { [[ $PACE == person ]] && sleep 0.4; return 0; }

for PACE in machine person; do
    CHECK_PREFIX="$PACE pace: "
    start_exe 1
    wait_main || continue
    probe activate || fail "the window comes to the foreground" yes "$ANSWER"
    wait_until 10 focus_is MemFor1
    check "first focus" MemFor1 "$(focused_name)"

    # Esc right after the start, in the memo, changes nothing: Alt+I
    # afterwards shows that both keys were taken in order.
    step; probe keys esc alt+i
    probe dialog Informationen 10 && probe keys esc && probe gone Informationen 10
    check "Esc in the first memo: the window stays" yes "$(running "$LAUNCHER" && echo yes || echo no)"

    # Tab visits the cycle and comes back; Shift+Tab goes it backwards.
    seen=()
    for ((i = 1; i <= ${#TAB_CYCLE[@]}; i++)); do
        step; probe keys tab
        want=${TAB_CYCLE[i % ${#TAB_CYCLE[@]}]}
        wait_until 5 focus_is "$want"
        seen+=("$(focused_name)")
    done
    check "Tab: the cycle of ${#TAB_CYCLE[@]}" "${TAB_CYCLE[*]:1} ${TAB_CYCLE[0]}" "${seen[*]}"
    seen=()
    for ((i = ${#TAB_CYCLE[@]} - 1; i >= 0; i--)); do
        step; probe keys shift+tab
        wait_until 5 focus_is "${TAB_CYCLE[i]}"
        seen+=("$(focused_name)")
    done
    backwards=()
    for ((i = ${#TAB_CYCLE[@]} - 1; i >= 0; i--)); do backwards+=("${TAB_CYCLE[i]}"); done
    check "Shift+Tab: the cycle backwards" "${backwards[*]}" "${seen[*]}"

    # Each Berechnen fills its own field, by a click and by Enter on it.
    expected=("55||" "55|55|" "55|55|55")
    i=0
    for b in BitBtnFor BitBtnRepeat BitBtnWhile; do
        step; click "$b"
        expect_results "$b clicked" "${expected[i]}"
        i=$((i + 1))
    done
    step; click BitBtnFor
    expect_results "BitBtnFor again: 55 replaces 55" "$FULL"
    step; click BitBtnAbbrechen
    expect_results "Abbrechen clicked clears" "$EMPTY"
    step; click BitBtnAbbrechen
    expect_results "Abbrechen with empty fields" "$EMPTY"
    # Enter clicks the focused button and does nothing on an edit. A click
    # leaves the focus on its button: Tab goes on to BitBtnFor.
    for _ in "${TAB_CYCLE[@]}"; do
        focus_is BitBtnFor && break
        before=$(focused_name)
        probe keys tab
        wait_until 5 eval '[[ "$(focused_name)" != "$before" ]]'
    done
    check "Tab reaches BitBtnFor" BitBtnFor "$(focused_name)"
    step; probe keys enter
    expect_results "Enter on BitBtnFor" "55||"
    step; probe keys tab
    wait_until 5 focus_is EdtFor
    # Esc on the result field clears; Enter there then does nothing.
    step; probe keys esc
    expect_results "Esc with the focus on EdtFor clears" "$EMPTY"
    step; probe keys enter alt+i
    probe dialog Informationen 10 && probe keys esc && probe gone Informationen 10
    check "Enter on EdtFor changes nothing" "$EMPTY" "$(result_texts)"
    # Alt+A clears.
    for b in BitBtnFor BitBtnRepeat BitBtnWhile; do click "$b"; done
    expect_results "three Berechnen" "$FULL"
    step; probe keys alt+a
    expect_results "Alt+A clears" "$EMPTY"

    # The information dialog: modal, titled Informationen, one OK, the
    # program's text; Enter, Esc, OK and its close box close it; the
    # results stay.
    for b in BitBtnFor BitBtnRepeat BitBtnWhile; do click "$b"; done
    expect_results "three Berechnen before the dialog" "$FULL"
    for way in enter esc OK close; do
        step
        if [[ $way == OK ]]; then click BitBtnInformation; else probe keys alt+i; fi
        if ! probe dialog Informationen 10; then
            fail "the dialog opens (to close by $way)" "a window 'Informationen'" "$ANSWER"
            continue
        fi
        d=$ANSWER
        head=$(head -1 <<<"$d")
        if [[ $way == enter ]]; then
            check "dialog: owned by the main window, which takes no input" "owner=1 main-enabled=0" \
                "$(cut -f4 <<<"$head") $(cut -f6 <<<"$head")"
            check "dialog: one button, OK" "OK" "$(awk -F'\t' '$1 == "ctl" && tolower($2) == "button" {print $16}' <<<"$d")"
            text=$(awk -F'\t' '$1 == "ctl" && tolower($2) == "static" && $16 != "" {print $16}' <<<"$d")
            check "dialog: its first line is the caption" "$TITLE" "${text%%\\r*}"
            check "dialog: ten lines, split by carriage returns" 9 "$(grep -o '\\r' <<<"$text" | wc -l)"
            icon=no
            while IFS=$'\t' read -r kind cls _ _ _ _ style _; do
                [[ $kind == ctl && ${cls,,} == static ]] && (((style & 0x1f) == 3)) && icon=yes
            done <<<"$d"
            check "dialog: an icon (SS_ICON)" yes "$icon"
        fi
        step
        case $way in
            OK) probe press Informationen OK ;;
            # Its title bar's close box, as Windows sends it.
            close) probe sys close Informationen ;;
            *) probe keys "$way" ;;
        esac
        probe gone Informationen 10
        check "dialog closed by $way" "" "$ANSWER"
        check "after the dialog ($way): the results stay" "$FULL" "$(result_texts)"
        check "after the dialog ($way): the window runs" yes "$(running "$LAUNCHER" && echo yes || echo no)"
    done
    probe keys alt+s
    wait_end
    check "Alt+S: exit code" 0 "$STATUS"
    [[ $STATUS == running ]] && end_exe
done
summary
