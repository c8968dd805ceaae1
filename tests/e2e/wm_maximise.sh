# SPDX-License-Identifier: MIT
# Sourced by wm_checks.sh: the main window maximised and restored, every way
# the manager offers.

if managed; then
    focus_window "$WID"
    HOME_POS=$(client_geom "$WID")
    MAXIMISE=("_NET_WM_STATE request|wmctrl -i -r \$WID -b add,maximized_vert,maximized_horz|wmctrl -i -r \$WID -b remove,maximized_vert,maximized_horz")
    [[ -n $KEY_MAX ]] && MAXIMISE+=("$KEY_MAX|wm_key \$WID $KEY_MAX maximized|wm_key \$WID $KEY_MAX not_maximized")
    [[ $DOUBLE_CLICK == yes ]] && MAXIMISE+=("title double click|title_double_click \$WID maximized|title_double_click \$WID not_maximized")
    [[ -n $MAX_BUTTON ]] && MAXIMISE+=("maximise button|max_button \$WID|max_button \$WID")
    for way in "${MAXIMISE[@]}"; do
        IFS='|' read -r name on off <<<"$way"
        eval "$on"
        wait_until 5 maximized "$WID" && wait_until 5 fills_work_area "$WID"
        check "maximise by $name: state" yes "$(maximized "$WID" && echo yes || echo no)"
        check "maximise by $name: client fills the work area $(work_or_screen)" yes \
            "$(fills_work_area "$WID" && echo yes || echo "no: client $(client_geom "$WID"), frame $(frame_geom "$WID")")"
        if [[ -n $OFFSET ]] && wait_until 10 eval '[[ "$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")" == "$OFFSET" ]]'; then
            pass "maximise by $name: Berechnen stays at $OFFSET"
        else
            fail "maximise by $name: Berechnen keeps its place" "$OFFSET" "$(a11y_offset "$WID" "$PID" "${BERECHNEN[@]}")"
        fi
        eval "$off"
        wait_until 5 not_maximized "$WID" && wait_until 5 eval '[[ "$(client_geom "$WID")" == "$HOME_POS" ]]'
        check "restore after $name" "$HOME_POS" "$(client_geom "$WID")"
    done
fi
